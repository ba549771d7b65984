#include "data/DataImport.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "app/AtomicFile.h"
#include "app/MainLogic.h"
#include "app/NumericText.h"

namespace tabrix {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

ImportResult failure(const std::string& file, const std::string& what) {
  return {false, "The data file " + file + " cannot be imported: " + what};
}

std::string where(long long line, long long field) {
  return "line " + decimalText(line) + ", field " + decimalText(field);
}

// A field as it appears in a message: quoted, long ones cut.
std::string shown(std::string_view field) {
  constexpr std::size_t kMost = 40;
  std::string s = "\"";
  s.append(field.substr(0, kMost));
  if (field.size() > kMost) s += "...";
  s += '"';
  return s;
}

std::string numberText(double v) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "a number out of range";
  return std::string(buf, ptr);
}

std::string outOfRange(long long line, long long field, std::string_view text, double rounded) {
  return where(line, field) + " holds " + shown(text) + ", which rounds to " + numberText(rounded) +
         ", outside the ratings Tabrix accepts (" + decimalText(kLowestRating) + " to " +
         decimalText(kHighestRating) + ").";
}

bool isLineEnd(char c) {
  return c == '\n' || c == '\r';
}

// Finds line ends with memchr, remembering the next CR and the next LF, so that every
// byte is searched once even in a file whose lines end with CR alone.
class LineEnds {
 public:
  LineEnds(const char* begin, const char* end)
      : end_(end), nextLF_(find(begin, '\n')), nextCR_(find(begin, '\r')) {}
  // The end of the line that starts at p (a CR, an LF or the end of the bytes).
  const char* from(const char* p) {
    if (nextLF_ < p) nextLF_ = find(p, '\n');
    if (nextCR_ < p) nextCR_ = find(p, '\r');
    return std::min(nextLF_, nextCR_);
  }

 private:
  const char* find(const char* p, char c) const {
    const void* hit = std::memchr(p, c, std::size_t(end_ - p));
    return hit ? static_cast<const char*>(hit) : end_;
  }
  const char* end_;
  const char* nextLF_;
  const char* nextCR_;
};

// How many bytes of [p, e) equal c, eight at a time.
std::size_t countByte(const char* p, const char* e, char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  std::size_t n = 0;
  for (; e - p >= 8; p += 8) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    x ^= pattern;
    // A byte of x is zero exactly where the high bit of this byte is set.
    const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    n += static_cast<std::size_t>(std::popcount(zero));
  }
  for (; p < e; ++p) n += (*p == c);
  return n;
}

// Steps over one line end (CR LF, CR or LF) at p, if there is one.
const char* skipLineEnd(const char* p, const char* end) {
  if (p < end) {
    if (*p == '\r' && p + 1 < end && p[1] == '\n') return p + 2;
    return p + 1;
  }
  return p;
}

// The fields of the line starting at p; p moves past its line end.
std::vector<std::string_view> splitLine(const char*& p, const char* end, char delim,
                                        LineEnds& ends) {
  std::vector<std::string_view> fields;
  const char* q = ends.from(p);
  if (q > p) {
    const char* s = p;
    for (const char* c = p; c < q; ++c) {
      if (*c == delim) {
        fields.emplace_back(s, std::size_t(c - s));
        s = c + 1;
      }
    }
    fields.emplace_back(s, std::size_t(q - s));
  }
  p = skipLineEnd(q, end);
  return fields;
}

}  // namespace

std::string removeAll(std::string text, std::string_view ext) {
  if (ext.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(ext, from)) != std::string::npos; from = at + ext.size()) {
    out.append(text, from, at - from);
  }
  out.append(text, from, std::string::npos);
  return out;
}

ImportResult parseDataFile(std::string_view bytes, bool commaDelimited,
                           const std::string& missingValueText, const std::string& displayName,
                           ParsedData& out) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    bytes.remove_prefix(kByteOrderMark.size());
  }
  const char delim = commaDelimited ? ',' : '\t';
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();

  // First pass: the header line, the number of lines and the widest line, so the matrix is
  // allocated once at its final size.
  out = ParsedData{};
  const char* p = begin;
  const char* dataStart = begin;
  LineEnds ends(begin, end);
  long long lines = 0;
  long long widest = 0;
  if (p < end) {
    std::vector<std::string_view> first = splitLine(p, end, delim, ends);
    lines = 1;
    widest = static_cast<long long>(first.size());
    if (widest > kMaxFields) {
      return failure(displayName, "line 1 has more than " + decimalText(kMaxFields) +
                                      " fields (field " + decimalText(kMaxFields + 1) +
                                      " is one too many).");
    }
    out.labels =
        std::none_of(first.begin(), first.end(), [](std::string_view f) { return isNumeric(f); });
    if (out.labels) {
      out.headerNames.assign(first.begin(), first.end());
      dataStart = p;
    }
  }
  while (p < end) {
    const char* q = ends.from(p);
    const long long fields = q == p ? 0 : 1 + static_cast<long long>(countByte(p, q, delim));
    ++lines;
    if (fields > kMaxFields) {
      return failure(displayName, "line " + decimalText(lines) + " has more than " +
                                      decimalText(kMaxFields) + " fields (field " +
                                      decimalText(kMaxFields + 1) + " is one too many).");
    }
    widest = std::max(widest, fields);
    if (lines - (out.labels ? 1 : 0) > kMaxDataLines) {
      return failure(displayName, "it holds more than " + decimalText(kMaxDataLines) +
                                      " data lines (line " + decimalText(lines) +
                                      " is one too many).");
    }
    p = skipLineEnd(q, end);
  }
  const long long dataLines = lines - (out.labels ? 1 : 0);
  if (lines == 0) return failure(displayName, "the file is empty.");
  if (dataLines == 0) return failure(displayName, "it holds only a header line, no data line.");
  if (widest == 0) return failure(displayName, "every line of it is empty.");
  out.rowCount = static_cast<std::int16_t>(dataLines);
  out.colCount = static_cast<std::int16_t>(widest);
  try {
    out.ratings.reset(out.rowCount, out.colCount);
  } catch (const std::bad_alloc&) {
    return failure(displayName, "there is not enough memory for its " + decimalText(dataLines) +
                                    " x " + decimalText(widest) + " ratings.");
  }

  // Second pass: the values. Most fields are short integers; they are read in the same
  // scan that finds the field's end, and everything else goes to the one numeric reader.
  const std::size_t missingSize = missingValueText.size();
  const char* const missing = missingValueText.data();
  int maxval = 0;
  int minval = 10;
  p = dataStart;
  const long long firstLine = out.labels ? 2 : 1;
  for (int row = 1; row <= out.rowCount; ++row) {
    const long long lineNo = firstLine + row - 1;
    std::int16_t* cells = out.ratings.row(row);
    int k = 0;
    if (p < end && !isLineEnd(*p)) {
      while (true) {
        const char* const f = p;
        const char* q = p;
        bool negative = false;
        if (q < end && (*q == '-' || *q == '+')) {
          negative = *q == '-';
          ++q;
        }
        const char* const digits = q;
        std::uint32_t v = 0;
        while (q < end && static_cast<unsigned char>(*q - '0') < 10) {
          v = v * 10 + static_cast<std::uint32_t>(*q - '0');
          ++q;
        }
        const std::size_t nDigits = std::size_t(q - digits);
        const bool atFieldEnd = q == end || *q == delim || isLineEnd(*q);
        const bool integer = atFieldEnd && nDigits > 0 && nDigits <= 9;
        if (!atFieldEnd) {
          while (q < end && *q != delim && !isLineEnd(*q)) ++q;
        }
        const std::size_t len = std::size_t(q - f);
        // The exact missing-value text is missing whatever it reads as, and does not count
        // for the range; a literal 9999 that is not that text does.
        const bool missingText =
            len == missingSize &&
            (len == 0 || (*f == *missing && std::memcmp(f, missing, len) == 0));
        int value = kMissingRating;
        bool numeric = true;
        if (missingText) {
          // stays missing
        } else if (integer) {
          const long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
          if (nDigits > 4 && (s < kLowestRating || s > kHighestRating)) {
            return failure(displayName,
                           outOfRange(lineNo, k + 1, {f, len}, static_cast<double>(s)));
          }
          value = static_cast<int>(s);
        } else if (auto num = numericValue({f, len})) {
          const double r = roundHalfEven(*num);
          if (!(r >= kLowestRating && r <= kHighestRating)) {
            return failure(displayName, outOfRange(lineNo, k + 1, {f, len}, r));
          }
          value = static_cast<int>(r);
        } else {
          numeric = false;
        }
        if (!missingText && numeric) {
          maxval = std::max(maxval, value);
          minval = std::min(minval, value);
        }
        cells[k++] = static_cast<std::int16_t>(value);
        if (q < end && *q == delim) {
          p = q + 1;
          continue;
        }
        p = q;
        break;
      }
    }
    out.ratings.setFieldsRead(row, k);
    p = skipLineEnd(p, end);
  }
  out.maxval = static_cast<std::int16_t>(maxval);
  out.minval = static_cast<std::int16_t>(minval);
  return {true, {}};
}

ImportResult LoadDataFile(MainLogic& app, const std::string& path) {
  try {
    std::string bytes;
    std::string why;
    if (!readWholeFile(path, bytes, &why)) {
      return failure(path, "it could not be read (" + why + ").");
    }
    const bool comma = path.find(".csv") != std::string::npos;
    ParsedData parsed;
    ImportResult result = parseDataFile(bytes, comma, app.MissingValueText, path, parsed);
    if (!result.ok) return result;

    AnalysisState& st = app.st;
    st.Ratings.swap(parsed.ratings);
    st.rowCount = parsed.rowCount;
    st.colCount = parsed.colCount;
    st.Labels = parsed.labels;
    if (parsed.labels) st.HeaderNames = std::move(parsed.headerNames);
    st.maxval = parsed.maxval;
    st.minval = parsed.minval;
    st.vFileName = removeAll(st.vFileName, comma ? ".csv" : ".txt");

    app.f("lblObNum").setText(decimalText(st.rowCount));
    app.f("lblStimNum").setText(decimalText(st.colCount));
    GridState& g = app.grid;
    g.redrawn = false;
    g.row1 = g.col1 = g.row2 = g.col2 = 0;
    g.currentRow = g.currentCol = 1;
    g.columnWidth = 450;
    g.headingWidth = 1000;
    ++g.generation;
    st.vTransposedSwitch = false;
    app.f("inmis").setText("9999");
    app.f("MSFlexGrid1").setVisible(true);
    for (int pos = 1; pos <= 7; ++pos) app.setToolbarEnabled(pos, true);
    app.f("mnuFile").setEnabled(true);

    const std::string base = st.vLastPath + st.vFileName;
    st.vDatFileName = base + ".dat";
    st.vOutFileName = base + ".out";
    st.vSavFileName = base + ".sav";
    st.vTbxFileName = base + ".tbx";
    st.vRunFileName = base + ".run";
    if (g.refilled) g.refilled();
    return result;
  } catch (const std::bad_alloc&) {
    return failure(path, "there is not enough memory to read it.");
  }
}

}  // namespace tabrix
