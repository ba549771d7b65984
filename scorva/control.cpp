// SPDX-License-Identifier: GPL-3.0-or-later
#include "control.hpp"

#include "numtext.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace scorva {

// Maps each InputField to the word used for it; a value outside the listed enumerators falls out
// of the switch and gets "input".
const char* inputFieldWord(InputField field) {
  switch (field) {
    case InputField::Control:
      return "control";
    case InputField::Data:
      return "data";
    case InputField::Components:
      return "components";
    case InputField::MinEigenvalue:
      return "min-eigenvalue";
    case InputField::Json:
      return "json";
  }
  return "input";
}

namespace {

// The input an InputError's file names.
InputField fieldOfFile(const std::string& file) {
  // The file text is the first argument an InputError was built with: any text starting "data
  // file" counts as the data file, the three arguments must match exactly, and everything else,
  // the control file included, is the control input.
  if (file.starts_with("data file")) return InputField::Data;
  if (file == "argument --components") return InputField::Components;
  if (file == "argument --min-eigenvalue") return InputField::MinEigenvalue;
  if (file == "argument --json") return InputField::Json;
  return InputField::Control;
}

}  // namespace

// Builds the message as "file, line N: what" and keeps the line number apart for callers.
InputError::InputError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + ", line " + std::to_string(line) + ": " + what),
      field_(fieldOfFile(file)),
      line_(line) {}

// For errors tied to no line, such as a bad argument, the message is just "file: what".
InputError::InputError(const std::string& file, const std::string& what)
    : std::runtime_error(file + ": " + what), field_(fieldOfFile(file)) {}

namespace {

// Wraps s in double quotes for error messages; quotes inside s are not escaped.
std::string quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q += s;
  q += '"';
  return q;
}

// Hands out the control file's lines one at a time with one line of lookahead. peek may be called
// any number of times without moving on; only consume or next advance number_, so number_ is the
// 1-based line last handed out and fail reports that line.
class LineSource {
 public:
  explicit LineSource(std::istream& in) : in_(in) {}

  // The next line without its line end; throws when the file has ended.
  std::string next(const std::string& expected) {
    std::string line;
    // At end of input the error names the line after the last one read, since that is where the
    // expected line was missing.
    if (!peek(line))
      throw InputError(kControlFileName, number_ + 1, "the file ends here; expected " + expected);
    consume();
    return line;
  }

  bool peek(std::string& line) {
    if (!havePeek_) {
      // getline fails only at end of input or on a stream error; either way the line counts as
      // absent.
      if (!std::getline(in_, peeked_)) return false;
      // A trailing carriage return is dropped, so a file with CRLF line ends reads like one with
      // LF ends.
      if (!peeked_.empty() && peeked_.back() == '\r') peeked_.pop_back();
      havePeek_ = true;
    }
    line = peeked_;
    return true;
  }

  // Must follow a successful peek; called without one, it would count a line that was never read.
  void consume() {
    havePeek_ = false;
    ++number_;
  }

  int number() const { return number_; }  // the line last handed out

  // Reports number_, so it must be called after the faulty line has been handed out by next or
  // consumed.
  [[noreturn]] void fail(const std::string& what) const {
    throw InputError(kControlFileName, number_, what);
  }

 private:
  std::istream& in_;
  std::string peeked_;
  bool havePeek_ = false;
  int number_ = 0;
};

// A zero-padded field at pos: five digits, or a minus sign and five digits.
std::optional<int> zeroPadded(const std::string& line, std::size_t pos, std::size_t& width) {
  // Accepts exactly five digits, with an optional minus sign first; a leading blank fails. For
  // "-00012" at pos 0 it returns -12 with width 6; for "00012x" it returns 12 with width 5 and
  // does not look at the x.
  std::size_t p = pos;
  bool negative = false;
  if (p < line.size() && line[p] == '-') {
    negative = true;
    ++p;
  }
  if (p + 5 > line.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = p; i < p + 5; ++i) {
    if (line[i] < '0' || line[i] > '9') return std::nullopt;
    v = v * 10 + (line[i] - '0');
  }
  // width is set only on success, so callers must not read it after a nullopt.
  width = p + 5 - pos;
  return negative ? -v : v;
}

// A line made of zero-padded fields only, from pos to its end.
std::vector<int> zeroPaddedList(const LineSource& src, const std::string& line, std::size_t pos,
                                const std::string& expected) {
  // The fields must follow one another with nothing between: "0000100002" from pos 0 gives {1, 2}.
  // Anything else fails, naming its column. When pos is at or past the end, the result is empty.
  std::vector<int> values;
  while (pos < line.size()) {
    std::size_t w = 0;
    auto v = zeroPadded(line, pos, w);
    if (!v)
      src.fail("expected " + expected + "; column " + std::to_string(pos + 1) +
               " does not start a five-digit number (found " + quoted(line.substr(pos)) + ")");
    values.push_back(*v);
    pos += w;
  }
  return values;
}

// The line must be one field and nothing more, so a trailing blank fails. A negative value such as
// "-00001" passes here as -1; callers check the range.
int singleCount(const LineSource& src, const std::string& line, const std::string& what) {
  std::size_t w = 0;
  auto v = zeroPadded(line, 0, w);
  if (!v || w != line.size())
    src.fail("expected " + what + " as a five-digit number, found " + quoted(line));
  return *v;
}

// Layout: name in columns 1-10, 00000 in 11-15 (checked by looksLikeCondition), then the first
// stimulus, 00001, the last stimulus. For "Loud      000000000300001" followed by "00012", from is
// 3 and to is 12. Range checks against the stimuli are left to readConditions.
Condition readCondition(const LineSource& src, const std::string& line, int k) {
  const std::string expected = "condition " + std::to_string(k) +
                               ": name in columns 1-10, then 00000, the first stimulus, "
                               "00001, the last stimulus";
  Condition c;
  c.name = std::string(trim(line.substr(0, 10)));
  std::size_t pos = 15, w = 0;
  auto from = zeroPadded(line, pos, w);
  if (!from) src.fail("expected " + expected + " (the first stimulus is not a five-digit number)");
  pos += w;
  // zeroPadded succeeded, so pos is at most the line's length and compare cannot go past it; a
  // line ending here compares short and fails.
  if (line.compare(pos, 5, "00001") != 0)
    src.fail("expected " + expected + " (00001 missing at column " + std::to_string(pos + 1) + ")");
  pos += 5;
  auto to = zeroPadded(line, pos, w);
  if (!to || pos + w != line.size())
    src.fail("expected " + expected + " (the last stimulus is not a five-digit number)");
  c.from = *from;
  c.to = *to;
  return c;
}

// A quick test used to decide where the block of conditions ends; readCondition checks the rest of
// the line.
bool looksLikeCondition(const std::string& line) {
  return line.size() >= 25 && line.compare(10, 5, "00000") == 0;
}

// A blank field means no value; otherwise the text must read as a number or the line fails.
std::optional<double> removalValue(const LineSource& src, std::string_view text, const char* what) {
  if (trim(text).empty()) return std::nullopt;
  auto v = parseNumber(text);
  if (!v)
    src.fail(std::string("expected ") + what + " on the removal line, found " +
             quoted(std::string(text)));
  return v;
}

void readRemovals(const LineSource& src, const std::string& line, Control& c) {
  // Z(rem1) Z(rem2) R5(rem3) Z(rem4): the two counts lead, the range closes the line and
  // the correlation text sits right-aligned in the five columns between them.
  std::size_t pos = 0, w = 0;
  // Each count is optional: when no field starts at pos, the count keeps whatever Control held and
  // pos stays put.
  if (auto v = zeroPadded(line, pos, w)) {
    c.rem1 = *v;
    pos += w;
  }
  if (auto v = zeroPadded(line, pos, w)) {
    c.rem2 = *v;
    pos += w;
  }
  std::string rest = line.substr(pos);
  std::string corr = rest;
  // Trace: rest " 0.5000020" has tail "00020" and head " 0.50", so rem4 = 20 and the correlation
  // text is " 0.50". For rest "00010" the head is empty and the tail starts with 0, so rem4 = 10
  // and no correlation is given.
  if (rest.size() >= 5) {
    std::string tail = rest.substr(rest.size() - 5);
    std::size_t tw = 0;
    if (zeroPadded(tail, 0, tw) && tw == 5) {
      std::string head = rest.substr(0, rest.size() - 5);
      // When the head is exactly five columns it is the correlation's own field, so a minus sign
      // at its end belongs to that field and not to the range.
      bool negative = !head.empty() && head.back() == '-' && head.size() != 5;
      if (negative) head.pop_back();
      // five digits alone are the range only when no correlation text can stand before them
      if (!head.empty() || tail[0] == '0') {
        // The tail is five digits, so stoi cannot overflow; the sign comes from the minus taken
        // off the head.
        c.rem4 = (negative ? -1 : 1) * std::stoi(tail);
        corr = head;
      }
    }
  }
  // Once either count tests true, a non-blank correlation narrower than its five columns cannot be
  // right-aligned in them, so the line fails.
  if (!trim(corr).empty() && corr.size() < 5 && (c.rem1 || c.rem2))
    src.fail(
        "expected the removal line: two five-digit counts, the correlation right-aligned "
        "in five columns, a five-digit range; found " +
        quoted(line));
  c.rem3 = removalValue(src, corr, "the correlation with the group");
}

std::vector<int> readExclusions(const LineSource& src, const std::string& line, int count,
                                const char* who) {
  std::vector<int> numbers;
  // Eight slots of ten columns: a number right-aligned in columns 1-5 of the slot, blanks in
  // columns 6-10.
  if (line.size() > 80)
    src.fail(std::string("expected at most eight ") + who +
             " numbers in slots of ten columns (80 columns), found " + std::to_string(line.size()) +
             " columns");
  // For "    3         12" the first slot gives 3, its gap is blank, and the second slot gives 12.
  // A blank slot is skipped, and repeated numbers are kept as given.
  for (std::size_t k = 0; k < 8 && 10 * k < line.size(); ++k) {
    std::size_t start = 10 * k;
    std::string slot = line.substr(start, 5);
    // The last slot's gap may be short or missing when the line ends early; a missing gap counts
    // as blank.
    std::string gap = start + 5 < line.size() ? line.substr(start + 5, 5) : std::string();
    if (!trim(gap).empty())
      src.fail("expected blanks in columns " + std::to_string(start + 6) + "-" +
               std::to_string(start + 10) + " between " + who +
               " numbers (each number right-aligned in its five columns), found " + quoted(gap));
    if (trim(slot).empty()) continue;
    auto v = parseInteger(slot);
    if (!v || *v < 1 || *v > count)
      src.fail(std::string("expected an ") + who + " number from 1 to " + std::to_string(count) +
               " in columns " + std::to_string(start + 1) + "-" + std::to_string(start + 5) +
               ", found " + quoted(std::string(trim(slot))));
    numbers.push_back(static_cast<int>(*v));
  }
  return numbers;
}

// The principal-component line as read, with a note when one value alone had to be placed.
struct ComponentLine {
  // Empty when the line leaves the field out.
  std::optional<int> components;
  std::optional<double> minEigenvalue;
  std::string note;
};

// The message shared by the line and by --components.
std::string componentsRule(std::string_view text) {
  return "expected the number of components to print as a whole number from 1 to 99999, found " +
         quoted(std::string(trim(text)));
}

// A number of components; nothing when text is not one.
std::optional<int> componentCount(std::string_view text) {
  // Whole-valued numbers in any form pass: "5", "5.0" and "1e2" give 5, 5 and 100; 0, 2.5 and
  // 100000 give nothing.
  auto v = parseNumber(text);
  // Five columns hold at most 99999; a larger value (an exponent) would not fit an int.
  if (!v || *v < 1 || *v > 99999 || *v != std::floor(*v)) return std::nullopt;
  return static_cast<int>(*v);
}

// A blank line gives neither value, which later reads as "all kept" and a minimum eigenvalue of 1.
ComponentLine readComponents(const LineSource& src, const std::string& line) {
  ComponentLine c;
  std::string_view t = trim(line);
  if (t.empty()) return c;
  // Fails the line unless text reads as a number; the message names which value was expected.
  auto number = [&](std::string_view text, const char* what) {
    auto v = parseNumber(text);
    if (!v)
      src.fail(std::string("expected ") + what + " on the principal-component line, found " +
               quoted(std::string(trim(text))));
    return *v;
  };
  // Checks first that the text is a number at all, so a non-number gets the plainer message, and
  // only then the whole-number range.
  auto setComponents = [&](std::string_view text) {
    number(text, "the number of components to print");
    c.components = componentCount(text);
    if (!c.components) src.fail(componentsRule(text));
  };
  std::vector<std::string_view> words;
  // The trimmed text is split on blanks only; a tab stays inside a word.
  for (std::size_t i = 0; i < t.size();) {
    std::size_t j = t.find(' ', i);
    if (j == std::string_view::npos) j = t.size();
    words.push_back(t.substr(i, j - i));
    i = t.find_first_not_of(' ', j);
    if (i == std::string_view::npos) break;
  }
  // Exactly ten columns with something in the first five are split by column, which handles fields
  // that touch: "   120.001" is one word, yet it reads as 12 components and a minimum eigenvalue
  // of 0.001.
  if (line.size() == 10 && !trim(std::string_view(line).substr(0, 5)).empty()) {
    setComponents(std::string_view(line).substr(0, 5));
    c.minEigenvalue = number(std::string_view(line).substr(5), "the minimum eigenvalue");
  } else if (words.size() == 2) {
    setComponents(words[0]);
    c.minEigenvalue = number(words[1], "the minimum eigenvalue");
  } else if (words.size() == 1) {
    // One value alone does not say which of the two it is: a fraction or a value below 2
    // reads as the minimum eigenvalue, a whole number of 2 or more as the components.
    double v = number(words[0], "a number of components or a minimum eigenvalue");
    // "3" gives 3 components; "1" gives a minimum eigenvalue of 1; "3.0" and "1e2" give minimum
    // eigenvalues of 3 and 100 because they hold a '.' or an 'e'.
    if (words[0].find_first_of(".eE") != std::string_view::npos || v < 2) {
      c.minEigenvalue = v;
      c.note = "The principal-component line holds one value (" + std::string(words[0]) +
               "); it was read as the minimum eigenvalue.";
    } else {
      setComponents(words[0]);
      c.note = "The principal-component line holds one value (" + std::string(words[0]) +
               "); it was read as the number of components to print.";
    }
  } else {
    // Three or more words cannot be placed.
    src.fail(
        "expected the number of components and the minimum eigenvalue, each right-aligned "
        "in five columns, found " +
        quoted(line));
  }
  return c;
}

std::string componentText(const std::optional<int>& components,
                          const std::optional<double>& minEigenvalue) {
  // Builds the text used in the notes comparing the line with the arguments.
  std::string s = "components to print ";
  s += components ? std::to_string(*components) : "all kept";
  s += ", minimum eigenvalue ";
  if (minEigenvalue) {
    // to_string prints six decimals, and trailing zeros and then a bare point are cut: 0.5 gives
    // "0.500000" and then "0.5"; 10.0 gives "10.000000", "10." and then "10".
    std::string v = std::to_string(*minEigenvalue);
    v.erase(v.find_last_not_of('0') + 1);
    if (v.back() == '.') v.pop_back();
    s += v;
  } else {
    // An absent minimum eigenvalue is shown as the 1 it stands for.
    s += "1 (absent)";
  }
  return s;
}

// The principal-component line and the arguments together: an argument given replaces its
// field; a note says so when the result differs from what the line alone gives.
void applyComponents(const LineSource& src, const std::string& line, const ComponentArguments& args,
                     Control& c) {
  // When both arguments are given, the line's values are not used, so a line that does not read is
  // only noted; otherwise its error propagates.
  const bool both = args.components && args.minEigenvalue;
  ComponentLine read;
  std::string unreadable;
  if (both) {
    try {
      read = readComponents(src, line);
    } catch (const InputError& e) {
      unreadable = e.what();
    }
  } else {
    read = readComponents(src, line);
  }
  // Each argument given replaces its field alone; the other still comes from the line.
  c.components = args.components ? *args.components : read.components;
  c.minEigenvalue = args.minEigenvalue ? *args.minEigenvalue : read.minEigenvalue;
  // With no arguments, only the line's own note about a lone value is kept.
  if (!args.components && !args.minEigenvalue) {
    if (!read.note.empty()) c.notes.push_back(read.note);
    return;
  }
  const std::string given = componentText(c.components, c.minEigenvalue);
  if (!unreadable.empty()) {
    c.notes.push_back("The principal-component line does not read; the arguments give " + given +
                      ", which are used.");
    return;
  }
  // An absent minimum eigenvalue counts as 1 on both sides, so a line without one and
  // --min-eigenvalue 1 add no note. The line's lone-value note is dropped once any argument is
  // given.
  if (c.components != read.components ||
      c.minEigenvalue.value_or(1.0) != read.minEigenvalue.value_or(1.0))
    c.notes.push_back("The principal-component line gives " +
                      componentText(read.components, read.minEigenvalue) + "; the arguments give " +
                      given + ", which are used.");
}

}  // namespace

// A blank argument means not given, so the line's value stands; otherwise the same rule as the
// line's components applies.
std::optional<int> componentsArgument(std::string_view text) {
  if (trim(text).empty()) return std::nullopt;
  auto v = componentCount(text);
  if (!v) throw InputError("argument --components", componentsRule(text));
  return v;
}

// Any number is accepted; no range is checked here.
std::optional<double> minEigenvalueArgument(std::string_view text) {
  if (trim(text).empty()) return std::nullopt;
  auto v = parseNumber(text);
  if (!v)
    throw InputError(
        "argument --min-eigenvalue",
        "expected the minimum eigenvalue as a number, found " + quoted(std::string(trim(text))));
  return v;
}

namespace {

// Line 2: the numbers of observers and stimuli, five digits each.
void readCounts(LineSource& src, Control& c) {
  // Two fields with nothing after them, normally ten columns (a minus sign widens a field).
  const std::string line = src.next("the numbers of observers and stimuli");
  std::size_t w1 = 0, w2 = 0;
  auto obs = zeroPadded(line, 0, w1);
  // The second field is looked for only after a first one was read, at the width that first one
  // used.
  auto stim = obs ? zeroPadded(line, w1, w2) : std::nullopt;
  if (!obs || !stim || w1 + w2 != line.size())
    src.fail(
        "expected the numbers of observers and stimuli as two five-digit numbers "
        "(columns 1-5 and 6-10), found " +
        quoted(line));
  // Zero or negative counts fail, since every later count is checked against these.
  if (*obs < 1 || *stim < 1)
    src.fail("expected at least one observer and one stimulus, found " + quoted(line));
  c.observers = *obs;
  c.stimuli = *stim;
}

// Lines 3-5: the constant 1, the data file's path and its record format.
void readDataFileLines(LineSource& src, Control& c) {
  std::string line = src.next("the constant 1");
  // Only the trimmed text is compared, so blanks around the 1 are allowed.
  if (trim(line) != "1")
    src.fail("expected the constant 1 (four blanks and the digit 1), found " + quoted(line));

  // The path is trimmed, so blanks at its ends cannot be part of it.
  c.dataPath = std::string(trim(src.next("the path of the data file")));
  if (c.dataPath.empty()) src.fail("expected the path of the data file, found an empty line");

  line = src.next("the record format of the data file");
  // For 12 observers the expected format is "(12I5)"; the trimmed line must match it exactly,
  // letter case included.
  std::string want = "(" + std::to_string(c.observers) + "I5)";
  if (std::string(trim(line)) != want)
    src.fail("expected the record format " + want + " for " + std::to_string(c.observers) +
             " observers, found " + quoted(line));
}

// The number of responses, the output scale (with its missing value) and the input scale.
void readScales(LineSource& src, Control& c) {
  std::string line = src.next("the number of responses");
  // The line must be a single five-digit field.
  c.responses = singleCount(src, line, "the number of responses");
  if (c.responses < 1)
    src.fail("expected a number of responses of at least 1, found " + quoted(line));

  line = src.next("the output scale");
  // The missing value occupies columns 1-5, so a shorter line cannot hold it.
  if (line.size() < 5)
    src.fail(
        "expected the output scale: the missing value right-aligned in columns 1-5, then "
        "the scale values, found " +
        quoted(line));
  // Any trimmed text serves as the missing value; a blank one becomes ".", with a note.
  c.outMissing = std::string(trim(line.substr(0, 5)));
  if (c.outMissing.empty()) {
    c.outMissing = ".";
    c.notes.push_back("The output scale gives no missing value; missing ratings are shown as .");
  }
  // The values start at column 6; more than the number of responses are accepted, fewer fail.
  c.outScale = zeroPaddedList(src, line, 5, "the output scale values, five digits each");
  if (static_cast<int>(c.outScale.size()) < c.responses)
    src.fail("expected " + std::to_string(c.responses) + " output scale values, found " +
             std::to_string(c.outScale.size()));

  line = src.next("the input scale");
  // A line shorter than five columns compares unequal and fails too.
  if (line.compare(0, 5, "09999") != 0)
    src.fail("expected the input scale to start with the missing-rating marker 09999, found " +
             quoted(line));
  // The marker in columns 1-5 is not among the values read.
  c.inScale = zeroPaddedList(src, line, 5, "the input scale values, five digits each");
  if (static_cast<int>(c.inScale.size()) < c.responses)
    src.fail("expected " + std::to_string(c.responses) + " input scale values, found " +
             std::to_string(c.inScale.size()));
}

// The number of conditions and the block of condition lines (up to five), of which that
// many are used; each must lie within the stimuli.
void readConditions(LineSource& src, Control& c) {
  std::string line = src.next("the number of conditions");
  // Any value passes here; below 1 is handled after the block is read.
  c.conditionCount = singleCount(src, line, "the number of conditions");

  std::vector<Condition> block;
  line = src.next("the line of condition 1");
  if (!looksLikeCondition(line))
    src.fail(
        "expected condition 1: name in columns 1-10, then 00000, the first stimulus, "
        "00001, the last stimulus; found " +
        quoted(line));
  block.push_back(readCondition(src, line, 1));
  // Reads up to five condition lines; the first line that does not look like one stays peeked, not
  // consumed, and becomes the next line for readNames.
  while (block.size() < 5 && src.peek(line) && looksLikeCondition(line)) {
    src.consume();
    block.push_back(readCondition(src, line, static_cast<int>(block.size()) + 1));
  }
  int used = c.conditionCount;
  // A count of zero or below still uses condition 1, with a note.
  if (used < 1) {
    used = 1;
    c.notes.push_back("The number of conditions is " + std::to_string(c.conditionCount) +
                      "; condition 1 is used.");
  }
  // Too few condition lines: the error names the line after the block, where one more was
  // expected.
  if (used > static_cast<int>(block.size()))
    throw InputError(kControlFileName, src.number() + 1,
                     "expected " + std::to_string(used) +
                         " condition lines (the number of "
                         "conditions), found " +
                         std::to_string(block.size()));
  // Condition lines beyond the count are read but dropped.
  block.resize(static_cast<std::size_t>(used));
  int condLine = src.number() - static_cast<int>(block.size()) + 1;
  for (std::size_t k = 0; k < block.size(); ++k) {
    const Condition& cd = block[k];
    // Each used condition must satisfy 1 <= from <= to <= stimuli.
    if (cd.from < 1 || cd.to > c.stimuli || cd.from > cd.to)
      throw InputError(kControlFileName, condLine + static_cast<int>(k),
                       "condition " + quoted(cd.name) + " runs from stimulus " +
                           std::to_string(cd.from) + " to " + std::to_string(cd.to) +
                           "; expected 1 <= from <= to <= " + std::to_string(c.stimuli));
  }
  c.conditions = std::move(block);
}

// A stimulus name as the report and the results file show it: a control character becomes
// a blank, and the marks that reorder text (bidirectional embeddings, overrides, isolates
// and marks) are dropped, so that a name cannot make the report read otherwise than it is.
std::string plainName(std::string_view name) {
  // U+200E, U+200F, U+202A-U+202E, U+2066-U+2069 and U+061C, in UTF-8.
  static constexpr std::string_view kReordering[] = {"\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA",
                                                     "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD",
                                                     "\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA7",
                                                     "\xE2\x81\xA8", "\xE2\x81\xA9", "\xD8\x9C"};
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto u = static_cast<unsigned char>(name[i]);
    // Control bytes, tab included, become one blank each, so a name keeps its length in
    // characters.
    if (u < 0x20 || u == 0x7F) {
      out += ' ';
      ++i;
      continue;
    }
    // Marks are matched as byte sequences at each position; every other byte, invalid UTF-8
    // included, is copied unchanged.
    const std::string_view rest = name.substr(i);
    const auto mark = std::find_if(std::begin(kReordering), std::end(kReordering),
                                   [rest](std::string_view m) { return rest.starts_with(m); });
    if (mark != std::end(kReordering)) {
      i += mark->size();
      continue;
    }
    out += name[i++];
  }
  return out;
}

// NO NAMES, or one name line per stimulus.
void readNames(LineSource& src, Control& c) {
  const std::string line = src.next("the stimulus names or NO NAMES");
  // The NO NAMES test is made on the trimmed line, but name lines themselves keep their blanks.
  if (std::string(trim(line)) == "NO NAMES") return;
  // The line already read is stimulus 1's name; one more line follows for each further stimulus,
  // so a single stimulus needs just this line.
  c.names.push_back(plainName(line));
  for (int s = 2; s <= c.stimuli; ++s)
    c.names.push_back(plainName(src.next("the name of stimulus " + std::to_string(s) + " of " +
                                         std::to_string(c.stimuli))));
}

// The display flags, one a display (a 2 on a display that cannot be saved becomes a 1, with a
// note) and the scattergram threshold after them.
void readDisplayFlags(LineSource& src, Control& c) {
  const std::string line =
      src.next(std::string("the line of ") + displays::kDisplayCountWord +
               " display flags and the scattergram threshold (the "
               "threshold may have been left empty, which ends the file early)");
  constexpr std::size_t kFlags = displays::kDisplayCount;
  // One column per display flag, then at least one column for the threshold.
  if (line.size() < kFlags + 1)
    src.fail(std::string("expected ") + displays::kDisplayCountWord +
             " display flags (blank, 1 or 2) followed by the scattergram "
             "threshold, found " +
             std::to_string(line.size()) + " characters: " + quoted(line));
  for (const displays::Display& d : displays::kDisplays) {
    // Each display's flag sits in the column given by its number, counted from 1.
    const int k = d.number - 1;
    char f = line[static_cast<std::size_t>(k)];
    if (f != ' ' && f != '1' && f != '2')
      src.fail("expected display flag " + std::to_string(k + 1) + " in column " +
               std::to_string(k + 1) + " to be blank, 1 or 2, found " + quoted(std::string(1, f)));
    // The flag is downgraded rather than rejected, and the note says so.
    if (f == '2' && !d.savable) {
      f = '1';
      c.notes.push_back("Display " + std::to_string(k + 1) + " cannot be saved; it is only shown.");
    }
    c.flags[static_cast<std::size_t>(k)] = f;
  }
  // Everything after the flag columns must read as the threshold.
  auto thr = parseNumber(std::string_view(line).substr(kFlags));
  if (!thr)
    src.fail("expected the scattergram threshold after the display flags, found " +
             quoted(line.substr(kFlags)));
  c.threshold = *thr;
}

// The saved-output file's name, or none.
void readSavedName(LineSource& src, Control& c) {
  // The name is trimmed; an empty line fails, and the exact word "none" means no saved output.
  const std::string line = std::string(trim(src.next("the saved-output file name or none")));
  if (line.empty()) src.fail("expected the saved-output file name or none, found an empty line");
  if (line != "none") {
    c.savedName = line;
    // The name's line number is kept so that later messages can point at it.
    c.savedNameLine = src.number();
  }
}

}  // namespace

// Reads the control file top to bottom in its fixed order: each step takes its own lines from the
// one LineSource, so the order of these calls must match the file. The first fault throws an
// InputError naming its line, and nothing after it is read.
Control readControl(std::istream& in, const ComponentArguments& args) {
  LineSource src(in);
  Control c;
  // The title is taken as it stands, only its carriage return removed.
  c.title = src.next("the title (line 1)");
  readCounts(src, c);
  readDataFileLines(src, c);
  readScales(src, c);
  readConditions(src, c);
  readNames(src, c);
  readRemovals(src, src.next("the removal line"), c);
  c.excludedObservers =
      readExclusions(src, src.next("the observers to exclude"), c.observers, "observer");
  c.excludedStimuli =
      readExclusions(src, src.next("the stimuli to exclude"), c.stimuli, "stimulus");
  applyComponents(src, src.next("the principal-component line"), args, c);
  readDisplayFlags(src, c);
  readSavedName(src, c);
  return c;
}

}  // namespace scorva
