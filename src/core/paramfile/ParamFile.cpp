// SPDX-License-Identifier: GPL-3.0-or-later
#include "paramfile/ParamFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/AnalysisState.h"
#include "app/NumericText.h"
#include "app/OutputTarget.h"
#include "app/Translate.h"
#include "params/ParamTable.h"

namespace tabrix {

namespace {

// The parameter file holds one line per row of the parameter table.
std::size_t paramLines() {
  return params::paramItems().size();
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
  params::forEachParam(st, [&](const params::ParamItem&, const auto& member) {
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

WriteResult writeOutFile(const AnalysisState& st, const std::string& path, FileJournal* journal) {
  return writeFileAtomically(
      path, [&](std::ostream& out) { writeParamFile(st, out); }, journal);
}

bool isReadOnlyFile(const std::string& path) {
  return isReadOnly(path);
}

DefaultParamSave writeDefaultParamFile(const AnalysisState& st, const std::string& path,
                                       FileJournal* journal) {
  DefaultParamSave result;
  std::ostringstream fresh;
  writeParamFile(st, fresh);
  const std::string bytes = std::move(fresh).str();
  auto writeNew = [&] {
    const WriteResult w = writeFileAtomically(
        path, [&](std::ostream& out) { out.write(bytes.data(), std::streamsize(bytes.size())); },
        journal);
    result.kind = w.ok ? DefaultParamSave::Written : DefaultParamSave::Failed;
    result.error = w.error;
    return result;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return writeNew();
  std::string previous;
  if (!readWholeFile(path, previous, &result.error)) {
    result.error =
        fillIn(translate("ParamFile", "the file there could not be read to keep a copy of it (%1)"),
               {result.error});
    return result;
  }
  if (previous == bytes) {
    result.kind = DefaultParamSave::Unchanged;
    return result;
  }
  if (isReadOnlyFile(path)) {
    result.kind = DefaultParamSave::ReadOnly;
    return result;
  }
  const std::string keep = path + "~";
  const WriteResult kept = writeFileAtomically(
      keep,
      [&](std::ostream& out) { out.write(previous.data(), std::streamsize(previous.size())); },
      journal);
  if (!kept.ok) {
    result.error = fillIn(translate("ParamFile", "the file there could not be kept as %1 (%2)"),
                          {keep, kept.error});
    return result;
  }
  result.keptPrevious = true;
  return writeNew();
}

void readParamFile(AnalysisState& st, std::istream& in) {
  LineReader lines(in);
  std::string line;
  bool ended = false;
  params::forEachParam(st, [&](const params::ParamItem&, auto& member) {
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

std::string paramFileFault(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    return translate("ParamFile", "it is not a Tabrix parameter file (it is UTF-16 text).");
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F)
      return translate("ParamFile", "it is not a Tabrix parameter file (it holds binary bytes).");
  }
  // The lines as the reader splits them: CR LF, a lone CR or a lone LF ends one.
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < bytes.size() && lines.size() < paramLines()) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(at));
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    at = end + (crlf ? 2 : 1);
  }
  if (lines.size() < paramLines()) {
    return fillIn(translate("ParamFile",
                            "it is not a Tabrix parameter file (it has %1 lines; a "
                            "parameter file has %2)."),
                  {decimalText(static_cast<long long>(lines.size())),
                   decimalText(static_cast<long long>(paramLines()))});
  }
  for (const params::ParamItem& item : params::paramItems()) {
    if (item.kind == params::ItemKind::Text) continue;
    std::string_view line = lines[std::size_t(item.line - 1)];
    std::string_view number = line;
    while (!number.empty() && (number.front() == ' ' || number.front() == '\t'))
      number.remove_prefix(1);
    while (!number.empty() && (number.back() == ' ' || number.back() == '\t'))
      number.remove_suffix(1);
    if (number.size() >= 2 && number.front() == '"' && number.back() == '"') {
      number = number.substr(1, number.size() - 2);
    }
    const std::optional<double> value = numericValue(number);
    std::optional<std::int16_t> whole;
    if (value) whole = toInt16HalfEven(*value);
    // The line as it stands, cut after 40 characters.
    constexpr std::size_t kShown = 40;
    const std::string shown =
        std::string(line.substr(0, kShown)) + (line.size() > kShown ? "..." : "");
    const char* fault = nullptr;
    if (!whole) {
      fault = TABRIX_TRANSLATE_NOOP(
          "ParamFile",
          "it is not a Tabrix parameter file: line %1 (%2) holds \"%3\", not a whole number.");
    } else if (item.kind == params::ItemKind::Check && (*whole < 0 || *whole > 2)) {
      fault = TABRIX_TRANSLATE_NOOP("ParamFile",
                                    "it is not a Tabrix parameter file: line %1 (%2) holds "
                                    "\"%3\", where 0, 1 or 2 belongs.");
    }
    if (fault) {
      return fillIn(translateMarked("ParamFile", fault),
                    {decimalText(item.line), params::itemWhat(item), shown});
    }
  }
  return {};
}

ReadResult readInFile(AnalysisState& st, const std::string& path) {
  ReadResult result;
  std::string bytes;
  if (path.empty()) {
    result.error = translate("Files", "no file name was given");
    return result;
  }
  if (!readWholeFile(path, bytes, &result.error)) return result;
  result.error = paramFileFault(bytes);
  if (!result.error.empty()) {
    result.refused = true;
    return result;
  }
  std::istringstream in(std::move(bytes));
  readParamFile(st, in);
  result.ok = true;
  return result;
}

}  // namespace tabrix
