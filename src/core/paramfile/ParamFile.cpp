#include "paramfile/ParamFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <type_traits>

#include "app/AnalysisState.h"
#include "app/NumericText.h"

namespace tabrix {

namespace {

// The 100 items in file order; `visit` is called with each member, a text (std::string)
// or an integer (std::int16_t), const or not as the state is.
template <typename State, typename Visit>
void forEachItem(State& st, Visit visit) {
  visit(st.vInTitle);
  visit(st.vNumValues);
  for (auto& v : st.vIn) visit(v);
  visit(st.vOutMis);
  for (auto& v : st.vOut) visit(v);
  visit(st.vNumConditions);
  for (auto& c : st.vCon) {
    visit(c.name);
    visit(c.from);
    visit(c.to);
  }
  visit(st.vRem1);
  visit(st.vRem2);
  visit(st.vRem3);
  visit(st.vRem4);
  for (auto& v : st.vExOb) visit(v);
  for (auto& v : st.vExStim) visit(v);
  for (std::size_t k = 0; k < 19; ++k) {
    visit(st.vOutDis[k]);
    visit(st.vOutSav[k]);
  }
  visit(st.vScatterThresh);
  visit(st.vComponents);
  visit(st.vEigenvalue);
}

template <typename T>
constexpr bool isText = std::is_same_v<std::remove_cvref_t<T>, std::string>;

// Lines of a stream without their ends; CR LF, a lone CR and a lone LF each end a line
// (files edited by hand elsewhere). Reads in blocks, so a very long line costs no more
// than its bytes.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // False at the end of the stream, when no line is left.
  bool next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (pos_ == len_ && !fill()) return any;
      if (skipLf_) {
        skipLf_ = false;
        if (buf_[pos_] == '\n') {
          ++pos_;
          continue;
        }
      }
      any = true;
      const char* begin = buf_ + pos_;
      const char* end = buf_ + len_;
      const char* eol = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
      line.append(begin, eol);
      pos_ = static_cast<std::size_t>(eol - buf_);
      if (eol != end) {
        ++pos_;
        skipLf_ = *eol == '\r';  // its LF may lie in the next block
        if (skipLf_ && pos_ < len_ && buf_[pos_] == '\n') {
          ++pos_;
          skipLf_ = false;
        }
        return true;
      }
    }
  }

 private:
  bool fill() {
    len_ = pos_ = 0;
    if (!in_.rdbuf()) return false;
    len_ = static_cast<std::size_t>(in_.rdbuf()->sgetn(buf_, sizeof buf_));
    return len_ > 0;
  }
  std::istream& in_;
  char buf_[1 << 16];
  std::size_t pos_ = 0, len_ = 0;
  bool skipLf_ = false;
};

// A text item: the text between the first double quote and the last one on the line, so
// a text holding double quotes (written unchanged) reads back whole. A line without a
// closing quote gives everything after the opening one; a line without any quote is taken
// whole; whatever follows the closing quote is ignored.
std::string readText(std::string_view line) {
  const auto open = line.find('"');
  if (open == std::string_view::npos) return std::string(line);
  auto close = line.rfind('"');
  if (close == open) close = std::string_view::npos;
  return std::string(line.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

// An integer item: the number at the start of the line (blanks and a double quote before
// it allowed, for a number quoted by hand), read with the one numeric reader and rounded
// half to even, so "2.5" gives 2 and "12 abc" 12; a line without a number at its start
// gives 0. Nothing when the number lies outside 16 bits: the member then keeps its value.
std::optional<std::int16_t> readNumber(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '"')) ++i;
  // The longest prefix that reads as a number.
  std::size_t j = i;
  if (j < line.size() && (line[j] == '-' || line[j] == '+')) ++j;
  bool digits = false, point = false;
  for (; j < line.size(); ++j) {
    const char c = line[j];
    if (c >= '0' && c <= '9')
      digits = true;
    else if (c == '.' && !point)
      point = true;
    else
      break;
  }
  if (!digits) return std::int16_t{0};
  if (j < line.size() && (line[j] == 'e' || line[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < line.size() && (line[k] == '-' || line[k] == '+')) ++k;
    const std::size_t expStart = k;
    while (k < line.size() && line[k] >= '0' && line[k] <= '9') ++k;
    if (k > expStart) j = k;
  }
  const auto value = numericValueOrLimit(line.substr(i, j - i));
  if (!value) return std::int16_t{0};
  return toInt16HalfEven(*value);
}

}  // namespace

void writeParamFile(const AnalysisState& st, std::ostream& out) {
  forEachItem(st, [&](const auto& member) {
    if constexpr (isText<decltype(member)>) {
      // An item is one line: a line break inside a text (the exclusion boxes accept
      // Enter) would shift every later item, so it is left out.
      out << '"';
      for (char c : member)
        if (c != '\r' && c != '\n') out << c;
      out << '"';
    } else {
      out << decimalText(member);
    }
    out << "\r\n";
  });
}

WriteResult WriteOutFile(const AnalysisState& st, const std::string& path) {
  return writeFileAtomically(path, [&](std::ostream& out) { writeParamFile(st, out); });
}

void readParamFile(AnalysisState& st, std::istream& in) {
  LineReader lines(in);
  std::string line;
  bool ended = false;
  forEachItem(st, [&](auto& member) {
    // A file cut short leaves the remaining members as they are.
    if (ended || !lines.next(line)) {
      ended = true;
      return;
    }
    if constexpr (isText<decltype(member)>) {
      member = readText(line);
    } else if (const auto n = readNumber(line)) {
      member = *n;
    }
  });
}

bool ReadInFile(AnalysisState& st, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  readParamFile(st, in);
  return true;
}

}  // namespace tabrix
