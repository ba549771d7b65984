// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataImport.h"
#include "data/DataPage.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "app/Translate.h"
#include "data/formats/FormatRegistry.h"
#include "data/formats/TextFormat.h"

namespace tabrix {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

ImportResult failure(const std::string& file, const std::string& what) {
  ImportResult r;
  r.error = fillIn(translate("Data", "The data file %1 cannot be imported: %2"), {file, what});
  return r;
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
  if (ec != std::errc()) return translate("Data", "a number out of range");
  return std::string(buf, ptr);
}

std::string outOfRange(long long line, long long field, std::string_view text, double rounded) {
  return fillIn(translate("Data",
                          "line %1, field %2 holds %3, which rounds to %4, outside the "
                          "ratings Tabrix accepts (%5 to %6)."),
                {decimalText(line), decimalText(field), shown(text), numberText(rounded),
                 decimalText(kLowestRating), decimalText(kHighestRating)});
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

// How many bytes of [p, e) equal c: sixteen at a time, counted per byte lane for up to 255
// steps and then summed; elsewhere eight at a time.
std::size_t countByte(const char* p, const char* e, char c) {
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(c);
  const __m128i none = _mm_setzero_si128();
  std::size_t n = 0;
  while (e - p >= 16) {
    const char* const stop = p + 16 * std::min<std::ptrdiff_t>((e - p) / 16, 255);
    __m128i lanes = none;
    for (; p < stop; p += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(x, pattern));
    }
    const __m128i sums = _mm_sad_epu8(lanes, none);
    n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
  for (; p < e; ++p) n += (*p == c);
  return n;
#else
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
    // Gather the flags (bit 7 of each byte) into the top byte: at most 8, no carry.
    n += static_cast<std::size_t>(((zero >> 7) * kOnes) >> 56);
  }
  for (; p < e; ++p) n += (*p == c);
  return n;
#endif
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

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing
// above U+10FFFF.
bool isUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const e = p + text.size();
  while (p < e) {
    const unsigned c = *p++;
    if (c < 0x80) continue;
    int more;
    unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (e - p < more || *p < low || *p > high) return false;
    ++p;
    for (int i = 1; i < more; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return false;
    }
  }
  return true;
}

// A header name as UTF-8: kept when it is UTF-8 already, else read as Latin-1 (an export
// in the old 8-bit code page), so every display shows the same letters.
std::string utf8OrLatin1(std::string_view name) {
  if (isUtf8(name)) return std::string(name);
  std::string out;
  out.reserve(name.size() * 2);
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// A header name as it may be shown and written: a control character (which would end or
// break a line of the control file, the report or the results) becomes a blank, and the
// marks that reorder text (bidirectional embeddings, overrides, isolates and marks), which
// would make the report say something else than it holds, are dropped.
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
    if (u < 0x20 || u == 0x7F) {
      out += ' ';
      ++i;
      continue;
    }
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

// Why a file's fields may not be numbers, as a sentence to add to the message (empty when
// nothing stands out). Looks at the first bytes only.
std::string likelyCause(std::string_view whole, std::string_view data, char delim) {
  constexpr std::size_t kLook = 1 << 16;
  const std::string_view head = whole.substr(0, kLook);
  std::size_t nulEven = 0, nulOdd = 0;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\0') ++(i % 2 ? nulOdd : nulEven);
  }
  const bool bom16 = head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF");
  if (bom16 || std::max(nulEven, nulOdd) * 4 > head.size()) {
    return " " + translate("Data", "It seems to be UTF-16 text: save it as UTF-8 or plain text.");
  }
  if (nulEven + nulOdd > 0) return " " + translate("Data", "It holds bytes that are not text.");
  const std::string_view sample = data.substr(0, kLook);
  const auto count = [&](char c) { return std::count(sample.begin(), sample.end(), c); };
  const auto quotes = count('"'), tabs = count('\t'), commas = count(','), semicolons = count(';');
  if (quotes > 0) {
    return " " + translate("Data",
                           "Its numbers seem to be between double quotes: save it without quotes.");
  }
  if (semicolons > 0) {
    return " " + translate("Data",
                           "Its fields seem to be separated by semicolons (files whose "
                           "name ends in .csv are read at commas, all others at tabs).");
  }
  if (delim == ',' && tabs > 0) {
    return " " + translate("Data",
                           "Its fields seem to be separated by tabs (files whose name ends "
                           "in .csv are read at commas, all others at tabs).");
  }
  if (delim == '\t' && commas > 0) {
    if (tabs > 0) {
      return " " + translate("Data",
                             "Its numbers seem to have decimal commas; Tabrix reads "
                             "decimal points.");
    }
    return " " + translate("Data",
                           "Its fields seem to be separated by commas (files whose name "
                           "ends in .csv are read at commas, all others at tabs).");
  }
  return {};
}

}  // namespace

namespace {

// "line N has more than ... fields".
std::string tooManyFields(long long line) {
  return fillIn(translate("Data", "line %1 has more than %2 fields (field %3 is one too many)."),
                {decimalText(line), decimalText(kMaxFields), decimalText(kMaxFields + 1)});
}

// The first pass: the header line, the number of lines and the widest line, so the matrix
// is allocated once at its final size. dataStart is left at the first data line, and
// lineEnds gets where each data line ends (its line end, or the end of the bytes).
std::optional<std::string> measureLines(const char* const begin, const char* const end, char delim,
                                        ParsedData& out, const char*& dataStart, long long& lines,
                                        long long& widest, std::vector<const char*>& lineEnds) {
  const char* p = begin;
  dataStart = begin;
  LineEnds ends(begin, end);
  lines = 0;
  widest = 0;
  if (p < end) {
    const char* const firstEnd = ends.from(p);
    std::vector<std::string_view> first = splitLine(p, end, delim, ends);
    lines = 1;
    widest = static_cast<long long>(first.size());
    if (widest > kMaxFields) return tooManyFields(1);
    out.labels = std::none_of(first.begin(), first.end(), [](std::string_view f) {
      return numericValueOrLimit(f).has_value();
    });
    if (out.labels) {
      out.headerNames.reserve(first.size());
      for (std::string_view name : first) out.headerNames.push_back(plainName(utf8OrLatin1(name)));
      dataStart = p;
    } else {
      lineEnds.push_back(firstEnd);
    }
  }
  while (p < end) {
    const char* q = ends.from(p);
    const long long fields = q == p ? 0 : 1 + static_cast<long long>(countByte(p, q, delim));
    ++lines;
    if (fields > kMaxFields) return tooManyFields(lines);
    widest = std::max(widest, fields);
    if (lines - (out.labels ? 1 : 0) > kMaxDataLines) {
      return fillIn(
          translate("Data", "it holds more than %1 data lines (line %2 is one too many)."),
          {decimalText(kMaxDataLines), decimalText(lines)});
    }
    lineEnds.push_back(q);
    p = skipLineEnd(q, end);
  }
  return std::nullopt;
}

// The missing-value text as the second pass compares it.
struct MissingText {
  const char* text;
  std::size_t size;
  // Fields of one or two digits followed by a delimiter or a line end are taken whole,
  // unless the missing-value text itself is such a field.
  bool shortFields;

  explicit MissingText(const std::string& missingValueText)
      : text(missingValueText.data()),
        size(missingValueText.size()),
        shortFields(!(size >= 1 && size <= 2 &&
                      std::all_of(missingValueText.begin(), missingValueText.end(), [](char c) {
                        return static_cast<unsigned char>(c - '0') < 10;
                      }))) {}
};

// What the second pass learns besides the cells.
struct ValueTally {
  int maxval = 0;
  int minval = 10;
  bool seen[100] = {};  // the short fields' values, folded into the range at the end
  // Counted only off the short fields' path, so the common case costs nothing more: fields
  // that hold something other than a number (not empty, not the missing-value text), and
  // the numbers read there (with those that are a literal 9999).
  long long notNumbers = 0;
  long long slowNumbers = 0;
  long long literalMissing = 0;
  std::vector<std::pair<long long, long long>> firstNotNumbers;  // (line, field)
};

// How many of the fields that are not numbers are remembered by their place.
constexpr std::size_t kNotNumbersPlaced = 5;

// Fields of one or two digits, and empty ones, as long as a delimiter follows them; the
// value of one or two digits without a branch between the two. Eight bytes are loaded at
// once and their fields taken from the register, so the next field's place does not wait
// for a load. Stops at the first other field, leaving `at` on it.
void readShortFields(const char*& at, const char* const end, const char delim, std::int16_t*& cell,
                     bool (&seen)[100]) {
  if constexpr (std::endian::native == std::endian::little) {
    bool more = true;
    while (more && end - at >= 8) {
      std::uint64_t w;
      std::memcpy(&w, at, 8);
      unsigned used = 0;
      while (used <= 5) {
        const unsigned b0 = static_cast<unsigned>(w & 0xFF);
        const unsigned d0 = b0 - '0';
        if (d0 < 10) {
          const unsigned d1 = static_cast<unsigned>((w >> 8) & 0xFF) - '0';
          const unsigned two = d1 < 10;
          if (static_cast<char>((w >> (8 + 8 * two)) & 0xFF) != delim) {
            more = false;
            break;
          }
          const unsigned value = d0 + two * (d0 * 9 + d1);
          *cell++ = static_cast<std::int16_t>(value);
          seen[value] = 1;
          w >>= 16 + 8 * two;
          used += 2 + two;
        } else if (static_cast<char>(b0) == delim) {
          *cell++ = kMissingRating;
          w >>= 8;
          used += 1;
        } else {
          more = false;
          break;
        }
      }
      at += used;
    }
  }
  while (end - at >= 3) {
    const unsigned d0 = static_cast<unsigned char>(at[0] - '0');
    if (d0 < 10) {
      const unsigned d1 = static_cast<unsigned char>(at[1] - '0');
      const bool two = d1 < 10;
      const char* const q = at + 1 + two;
      if (*q != delim) break;
      const unsigned value = d0 + static_cast<unsigned>(two) * (d0 * 9 + d1);
      *cell++ = static_cast<std::int16_t>(value);
      seen[value] = 1;
      at = q + 1;
    } else if (at[0] == delim) {
      // Missing, whether or not it is the missing-value text; never in the range.
      *cell++ = kMissingRating;
      ++at;
    } else {
      break;
    }
  }
}

// The rest of a line, [from, q), whose fields all hold one or two digits or nothing, the
// field in hand starting at `field` (at or before from; its bytes before from already known
// to be digits): the delimiters' places come as bits, 64 bytes at a time, and each field is
// read from its two ends, without a branch between one digit and two. False, with nothing
// counted but `seen`, when a byte is neither a digit nor the delimiter or a field is longer;
// the caller then reads the line again field by field (the cells written meanwhile are
// overwritten, and `seen` only holds values that reading gives as well); false too when the
// line has more fields than [cells, cellsEnd) holds. end is the end of the bytes: nothing
// past it is read.
bool readShortRest(const char* field, const char* const from, const char* const q,
                   const char* const end, const char delim, std::int16_t*& cells,
                   std::int16_t* const cellsEnd, bool (&seen)[100]) {
  std::int16_t* cell = cells;
  // The field [field, e), e its delimiter or the line end.
  auto take = [&](const char* e) {
    if (cell == cellsEnd) return false;  // more fields than the row has cells
    const std::size_t len = std::size_t(e - field);
    if (len == 0) {
      *cell++ = kMissingRating;
    } else {
      if (len > 2) return false;
      const unsigned first = static_cast<unsigned char>(field[0]) - unsigned('0');
      const unsigned last = static_cast<unsigned char>(field[len - 1]) - unsigned('0');
      const unsigned value = first + unsigned(len - 1) * (first * 9 + last);
      *cell++ = static_cast<std::int16_t>(value);
      seen[value] = 1;
    }
    field = e + 1;
    return true;
  };
#if defined(__SSE2__)
  const __m128i delims = _mm_set1_epi8(delim), zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  // Bit i of the result: byte i of the 16 at s is the delimiter (is), or a digit or the
  // delimiter (fits).
  auto classify = [&](const char* s, std::uint64_t& is, std::uint64_t& fits) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i d = _mm_sub_epi8(x, zero);
    const __m128i delim16 = _mm_cmpeq_epi8(x, delims);
    const __m128i digit16 = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);
    is = static_cast<std::uint32_t>(_mm_movemask_epi8(delim16));
    fits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(delim16, digit16)));
  };
  for (const char* c = from; c < q; c += 64) {
    char padded[64];
    const char* s = c;
    if (end - c < 64) {
      std::memset(padded, delim, sizeof padded);
      std::memcpy(padded, c, std::size_t(end - c));
      s = padded;
    }
    std::uint64_t is = 0, fits = 0;
    for (int k = 0; k < 4; ++k) {
      std::uint64_t i16, f16;
      classify(s + 16 * k, i16, f16);
      is |= i16 << (16 * k);
      fits |= f16 << (16 * k);
    }
    if (q - c < 64) {
      const std::uint64_t inLine = (std::uint64_t(1) << (q - c)) - 1;
      is &= inLine;
      fits |= ~inLine;
    }
    if (~fits != 0) return false;
    for (; is != 0; is &= is - 1) {
      if (!take(c + std::countr_zero(is))) return false;
    }
  }
#else
  for (const char* c = from; c < q; ++c) {
    if (*c == delim) {
      if (!take(c)) return false;
    } else if (static_cast<unsigned char>(*c - '0') >= 10) {
      return false;
    }
  }
#endif
  if (!take(q)) return false;
  cells = cell;
  return true;
}

// A whole line [p, q) of fields of one or two digits or nothing, read as readShortRest reads
// it. begin is the start of the bytes.
using ShortLineReader = bool (*)(const char* p, const char* q, const char* begin, const char* end,
                                 char delim, std::int16_t*& cells, std::int16_t* cellsEnd,
                                 bool (&seen)[100]);

bool readShortLine(const char* p, const char* q, const char*, const char* end, char delim,
                   std::int16_t*& cells, std::int16_t* cellsEnd, bool (&seen)[100]) {
  return readShortRest(p, p, q, end, delim, cells, cellsEnd, seen);
}

// Where the line starting at p ends: its CR or LF, or end when [p, end) holds neither.
const char* findLineEnd(const char* p, const char* const end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned m = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf))));
    if (m != 0) return p + std::countr_zero(m);
  }
#endif
  for (; p < end; ++p) {
    if (isLineEnd(*p)) return p;
  }
  return end;
}

// Whether the line end found at q (end: none) may not be the whole of it: the bytes up to
// end are not the last of the file, and either no line end came or a CR came last, which an
// LF may follow.
bool unfinished(const char* q, const char* end, bool last) {
  return !last && (q == end || (q + 1 == end && *q == '\r'));
}

// How a line read together with the search for its end went: read whole (Short: its fields
// all held one or two digits or nothing, and fitted the cells); read by readField instead
// (Other: some field is another, or there are more fields than cells); or the bytes held
// stop before its end is known (Unfinished).
enum class LineRead { Short, Other, Unfinished };

// The line at p of the bytes [begin, end), end the end of the file when last: its line end
// into q (a CR, an LF, or end) unless Unfinished, and for Short its fields into the cells. q
// may be left unset for Other.
using FusedLineReader = LineRead (*)(const char* p, const char* begin, const char* end, bool last,
                                     char delim, std::int16_t*& cells, std::int16_t* cellsEnd,
                                     bool (&seen)[100], const char*& q);

LineRead readFusedLine(const char* p, const char*, const char* end, bool last, char delim,
                       std::int16_t*& cells, std::int16_t* cellsEnd, bool (&seen)[100],
                       const char*& q) {
  const char* const lineEnd = findLineEnd(p, end);
  if (unfinished(lineEnd, end, last)) return LineRead::Unfinished;
  q = lineEnd;
  if (q == p) return LineRead::Short;
  return readShortRest(p, p, q, end, delim, cells, cellsEnd, seen) ? LineRead::Short
                                                                   : LineRead::Other;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TABRIX_SHORT_LINES_SSSE3 1

// For each set of the eight byte lanes (a bit each): the byte shuffle that puts those lanes'
// bytes, in order, into the low bytes of 16-bit lanes (their high bytes 0), and how many.
struct LanePacking {
  std::uint8_t shuffle[256][16];
  std::uint8_t count[256];
};

constexpr LanePacking makeLanePacking() {
  LanePacking t{};
  for (int m = 0; m < 256; ++m) {
    int n = 0;
    for (int b = 0; b < 8; ++b)
      if (m & (1 << b)) {
        t.shuffle[m][2 * n] = static_cast<std::uint8_t>(b);
        t.shuffle[m][2 * n + 1] = 0x80;
        ++n;
      }
    for (int o = 2 * n; o < 16; ++o) t.shuffle[m][o] = 0x80;
    t.count[m] = static_cast<std::uint8_t>(n);
  }
  return t;
}

alignas(64) constexpr LanePacking kLanePacking = makeLanePacking();

// The values of the eight low byte lanes of `values` at the delimiters of `mask` (0xFF for
// an empty field) into the cells at out; returns the cell after them.
__attribute__((target("ssse3"))) inline std::int16_t* packLanes(__m128i values, unsigned mask,
                                                                std::int16_t* out,
                                                                std::int16_t* cellsEnd) {
  __m128i w = _mm_shuffle_epi8(
      values, _mm_load_si128(reinterpret_cast<const __m128i*>(kLanePacking.shuffle[mask])));
  const __m128i empty = _mm_cmpeq_epi16(w, _mm_set1_epi16(0x00FF));
  w = _mm_or_si128(_mm_andnot_si128(empty, w),
                   _mm_and_si128(empty, _mm_set1_epi16(kMissingRating)));
  if (cellsEnd - out >= 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), w);
  } else {
    std::int16_t lanes[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), w);
    std::memcpy(out, lanes, sizeof(std::int16_t) * kLanePacking.count[mask]);
  }
  return out + kLanePacking.count[mask];
}

// What the blocks of a line tell once they are read: a byte that does not fit (bad), and
// the largest and smallest values at the delimiters (top, bottom; bottom 0xFF for none).
struct ShortBlocks {
  __m128i bad, top, bottom;
};

// One block of sixteen bytes at c for readShortLineSsse3: for every byte, the field that
// would end there if it were a delimiter (from the two bytes before it: one digit, two, or
// none for an empty field, 0xFF); the delimiters come back as bits.
__attribute__((target("ssse3"))) inline __m128i shortBlock(const char* c, char delim,
                                                           ShortBlocks& b, unsigned& mask) {
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), ones = _mm_set1_epi8(-1);
  const __m128i d0 = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)), zero);
  const __m128i d1 = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c - 1)), zero);
  const __m128i d2 = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c - 2)), zero);
  const __m128i g0 = _mm_cmpeq_epi8(_mm_min_epu8(d0, nine), d0);
  const __m128i g1 = _mm_cmpeq_epi8(_mm_min_epu8(d1, nine), d1);
  const __m128i g2 = _mm_cmpeq_epi8(_mm_min_epu8(d2, nine), d2);
  const __m128i isDelim = _mm_cmpeq_epi8(_mm_add_epi8(d0, zero), _mm_set1_epi8(delim));
  b.bad = _mm_or_si128(b.bad, _mm_xor_si128(_mm_or_si128(g0, isDelim), ones));
  b.bad = _mm_or_si128(b.bad, _mm_and_si128(g0, _mm_and_si128(g1, g2)));
  // One digit before: its value; two: ten times the first more; none: 0xFF, empty.
  const __m128i tens = _mm_and_si128(g2, d2);
  const __m128i tenfold = _mm_add_epi8(_mm_slli_epi16(tens, 3), _mm_add_epi8(tens, tens));
  const __m128i units = _mm_and_si128(g1, d1);
  const __m128i values = _mm_or_si128(_mm_add_epi8(tenfold, units), _mm_xor_si128(g1, ones));
  const __m128i numbers = _mm_and_si128(isDelim, g1);
  b.top = _mm_max_epu8(b.top, _mm_and_si128(values, numbers));
  b.bottom = _mm_min_epu8(b.bottom, _mm_or_si128(values, _mm_xor_si128(numbers, ones)));
  mask = static_cast<unsigned>(_mm_movemask_epi8(isDelim));
  return values;
}

// The range of the values the blocks saw, into seen.
__attribute__((target("ssse3"))) inline void noteRange(const ShortBlocks& b, bool (&seen)[100]) {
  alignas(16) std::uint8_t most[16], least[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(most), b.top);
  _mm_store_si128(reinterpret_cast<__m128i*>(least), b.bottom);
  const std::uint8_t high = *std::max_element(most, most + 16);
  const std::uint8_t low = *std::min_element(least, least + 16);
  if (low != 0xFF) {
    seen[low] = 1;
    seen[high] = 1;
  }
}

// readShortLine sixteen bytes at a time with byte shuffles: for every byte, the field that
// would end there if it were a delimiter (shortBlock); the values at the delimiters are then
// packed into the cells, eight lanes at a time. A byte that is neither a digit nor the
// delimiter, or three digits in a row, send the line back to the caller as readShortRest
// does. The last bytes of the line go to readShortRest.
__attribute__((target("ssse3"))) bool readShortLineSsse3(const char* p, const char* q,
                                                         const char* begin, const char* end,
                                                         char delim, std::int16_t*& cells,
                                                         std::int16_t* cellsEnd,
                                                         bool (&seen)[100]) {
  // The two bytes before the line are read (a line end, or a header's); not before the bytes.
  if (p - begin < 2) return readShortRest(p, p, q, end, delim, cells, cellsEnd, seen);
  ShortBlocks b{_mm_setzero_si128(), _mm_setzero_si128(), _mm_set1_epi8(-1)};
  std::int16_t* out = cells;
  const char* field = p;
  const char* c = p;
  for (; q - c >= 16; c += 16) {
    unsigned mask;
    const __m128i values = shortBlock(c, delim, b, mask);
    out = packLanes(values, mask & 0xFF, out, cellsEnd);
    out = packLanes(_mm_srli_si128(values, 8), mask >> 8, out, cellsEnd);
    if (mask != 0) field = c + (32 - std::countl_zero(mask));
  }
  if (_mm_movemask_epi8(b.bad) != 0) return false;
  if (!readShortRest(field, c, q, end, delim, out, cellsEnd, seen)) return false;
  noteRange(b, seen);
  cells = out;
  return true;
}

// readFusedLine with readShortLineSsse3's blocks, each block looked at for a line end first.
// Sixteen cells or more left: the blocks are packed straight into them; fewer: through a
// copy, a line with more fields than cells going back to the caller.
__attribute__((target("ssse3"))) LineRead readFusedLineSsse3(const char* p, const char* begin,
                                                             const char* end, bool last, char delim,
                                                             std::int16_t*& cells,
                                                             std::int16_t* cellsEnd,
                                                             bool (&seen)[100], const char*& q) {
  if (p - begin < 2) return readFusedLine(p, begin, end, last, delim, cells, cellsEnd, seen, q);
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  ShortBlocks b{_mm_setzero_si128(), _mm_setzero_si128(), _mm_set1_epi8(-1)};
  std::int16_t* out = cells;
  const char* field = p;
  const char* c = p;
  const char* lineEnd = nullptr;
  for (; end - c >= 16; c += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    const unsigned ends = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf))));
    if (ends != 0) {
      lineEnd = c + std::countr_zero(ends);
      break;
    }
    unsigned mask;
    const __m128i values = shortBlock(c, delim, b, mask);
    if (cellsEnd - out >= 16) {
      out = packLanes(values, mask & 0xFF, out, cellsEnd);
      out = packLanes(_mm_srli_si128(values, 8), mask >> 8, out, cellsEnd);
    } else {
      std::int16_t packed[16];
      std::int16_t* const half = packLanes(values, mask & 0xFF, packed, packed + 16);
      const std::ptrdiff_t n =
          packLanes(_mm_srli_si128(values, 8), mask >> 8, half, packed + 16) - packed;
      if (n > cellsEnd - out) return LineRead::Other;
      std::memcpy(out, packed, sizeof(std::int16_t) * std::size_t(n));
      out += n;
    }
    if (mask != 0) field = c + (32 - std::countl_zero(mask));
  }
  if (!lineEnd) lineEnd = findLineEnd(c, end);
  if (unfinished(lineEnd, end, last)) return LineRead::Unfinished;
  q = lineEnd;
  if (q == p) return LineRead::Short;
  if (_mm_movemask_epi8(b.bad) != 0) return LineRead::Other;
  if (!readShortRest(field, c, q, end, delim, out, cellsEnd, seen)) return LineRead::Other;
  noteRange(b, seen);
  cells = out;
  return LineRead::Short;
}

#if defined(__x86_64__)
#define TABRIX_SHORT_LINES_AVX512 1
#define TABRIX_AVX512_TARGET "avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"

// The low (half 0) or high (half 1) thirty-two bytes of v. The masked form, whose other
// bytes are zero: GCC 12's plain one reads an undefined value and warns of it.
template <int half>
__attribute__((target(TABRIX_AVX512_TARGET))) inline __m256i halfOf(__m512i v) {
  return _mm512_maskz_extracti64x4_epi64(__mmask8(0xFF), v, half);
}

// The largest of the sixty-four bytes of v (smallest: least).
__attribute__((target(TABRIX_AVX512_TARGET))) inline unsigned largestByte(__m512i v) {
  const __m256i a = _mm256_max_epu8(halfOf<0>(v), halfOf<1>(v));
  __m128i b = _mm_max_epu8(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
  b = _mm_max_epu8(b, _mm_srli_si128(b, 8));
  b = _mm_max_epu8(b, _mm_srli_si128(b, 4));
  b = _mm_max_epu8(b, _mm_srli_si128(b, 2));
  b = _mm_max_epu8(b, _mm_srli_si128(b, 1));
  return static_cast<unsigned>(_mm_cvtsi128_si32(b)) & 0xFF;
}
__attribute__((target(TABRIX_AVX512_TARGET))) inline unsigned smallestByte(__m512i v) {
  return 0xFF - largestByte(_mm512_xor_si512(v, _mm512_set1_epi8(-1)));
}

// The first bytes of a block (count of 64 or more: all of them) as a mask.
__attribute__((target(TABRIX_AVX512_TARGET))) inline __mmask64 firstBytes(std::ptrdiff_t count) {
  return count >= 64 ? ~__mmask64(0) : _bzhi_u64(~std::uint64_t(0), unsigned(count));
}

// readFusedLine sixty-four bytes at a time with AVX-512 (byte and word instructions, and
// VBMI2's byte compress): for every byte the field that would end there, as shortBlock
// finds it; in the block that holds the line end, the bytes from it on are left out and the
// line end closes the last field (so no byte-by-byte tail); the values at the field ends
// are compressed together, widened to cells and stored under a mask, never past cellsEnd.
// The loads are masked to the bytes held, so the block at the end of them reads nothing
// past end. Gives what readFusedLineSsse3 gives.
__attribute__((target(TABRIX_AVX512_TARGET))) LineRead readFusedLineAvx512(
    const char* p, const char* begin, const char* end, bool last, char delim, std::int16_t*& cells,
    std::int16_t* cellsEnd, bool (&seen)[100], const char*& q) {
  // The two bytes before the line are read (a line end, or a header's); not before the bytes.
  if (p - begin < 2) return readFusedLine(p, begin, end, last, delim, cells, cellsEnd, seen, q);
  const __m512i zero = _mm512_set1_epi8('0'), ten = _mm512_set1_epi8(10);
  const __m512i delims = _mm512_set1_epi8(delim), cr = _mm512_set1_epi8('\r'),
                lf = _mm512_set1_epi8('\n'), none = _mm512_set1_epi8(-1);
  const __m512i emptyCell = _mm512_set1_epi16(0x00FF),
                missingCell = _mm512_set1_epi16(kMissingRating);
  __m512i top = _mm512_setzero_si512(), bottom = none;
  __mmask64 bad = 0;
  std::int16_t* out = cells;
  const char* lineEnd;
  for (const char* c = p;; c += 64) {
    const std::ptrdiff_t left = end - c;
    const __m512i x = _mm512_maskz_loadu_epi8(firstBytes(left), c);
    const __mmask64 ends = _mm512_cmpeq_epi8_mask(x, cr) | _mm512_cmpeq_epi8_mask(x, lf);
    // The block's bytes of the line, and where its last field closes (0: not in this block).
    __mmask64 inLine = firstBytes(left), close = 0;
    if (ends != 0) {
      const unsigned k = unsigned(_tzcnt_u64(ends));
      lineEnd = c + k;
      inLine = _bzhi_u64(~std::uint64_t(0), k);
      close = __mmask64(1) << k;
    } else if (left < 64) {
      lineEnd = end;  // no line end before the end of the bytes
      close = __mmask64(1) << left;
    }
    if (close != 0) {
      if (unfinished(lineEnd, end, last)) return LineRead::Unfinished;
      if (lineEnd == p) {
        q = p;
        return LineRead::Short;
      }
    }
    // The bytes one and two before each: up to the one before the end of the bytes.
    const __m512i d0 = _mm512_sub_epi8(x, zero);
    const __m512i d1 = _mm512_sub_epi8(_mm512_maskz_loadu_epi8(firstBytes(left + 1), c - 1), zero);
    const __m512i d2 = _mm512_sub_epi8(_mm512_maskz_loadu_epi8(firstBytes(left + 2), c - 2), zero);
    const __mmask64 g0 = _mm512_cmplt_epu8_mask(d0, ten);
    const __mmask64 g1 = _mm512_cmplt_epu8_mask(d1, ten);
    const __mmask64 g2 = _mm512_cmplt_epu8_mask(d2, ten);
    const __mmask64 isDelim = _mm512_cmpeq_epi8_mask(x, delims) & inLine;
    bad |= (inLine & ~(g0 | isDelim)) | (inLine & g0 & g1 & g2);
    // One digit before: its value; two: ten times the first more; none: 0xFF, empty.
    const __m512i tens = _mm512_maskz_mov_epi8(g2, d2);
    const __m512i tenfold =
        _mm512_add_epi8(_mm512_slli_epi16(tens, 3), _mm512_add_epi8(tens, tens));
    const __m512i values = _mm512_mask_blend_epi8(g1, none, _mm512_add_epi8(tenfold, d1));
    const __mmask64 fieldEnds = isDelim | close;
    const __mmask64 numbers = fieldEnds & g1;
    top = _mm512_mask_max_epu8(top, numbers, top, values);
    bottom = _mm512_mask_min_epu8(bottom, numbers, bottom, values);
    const unsigned n = unsigned(_mm_popcnt_u64(fieldEnds));
    if (std::ptrdiff_t(n) > cellsEnd - out) return LineRead::Other;
    const __m512i packed = _mm512_maskz_compress_epi8(fieldEnds, values);
    __m512i w = _mm512_cvtepu8_epi16(halfOf<0>(packed));
    w = _mm512_mask_mov_epi16(w, _mm512_cmpeq_epi16_mask(w, emptyCell), missingCell);
    _mm512_mask_storeu_epi16(out, _bzhi_u32(~0U, n), w);
    if (n > 32) {
      w = _mm512_cvtepu8_epi16(halfOf<1>(packed));
      w = _mm512_mask_mov_epi16(w, _mm512_cmpeq_epi16_mask(w, emptyCell), missingCell);
      _mm512_mask_storeu_epi16(out + 32, _bzhi_u32(~0U, n - 32), w);
    }
    out += n;
    if (close != 0) break;
  }
  if (bad != 0) return LineRead::Other;
  q = lineEnd;
  const unsigned low = smallestByte(bottom);
  if (low != 0xFF) {
    seen[low] = 1;
    seen[largestByte(top)] = 1;
  }
  cells = out;
  return LineRead::Short;
}
#endif

// The widest line reader the one pass may use (tests lower it to take each one in turn).
ImportLineReader lineReaderCap = ImportLineReader::Avx512;

ShortLineReader shortLineReader() {
  static const ShortLineReader best =
      __builtin_cpu_supports("ssse3") ? readShortLineSsse3 : readShortLine;
  return best;
}
FusedLineReader fusedLineReader() {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
#if defined(TABRIX_SHORT_LINES_AVX512)
  static const bool avx512 =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
  if (avx512 && lineReaderCap >= ImportLineReader::Avx512) return readFusedLineAvx512;
#endif
  if (ssse3 && lineReaderCap >= ImportLineReader::Ssse3) return readFusedLineSsse3;
  return readFusedLine;
}
#else
ImportLineReader lineReaderCap = ImportLineReader::Avx512;

ShortLineReader shortLineReader() {
  return readShortLine;
}
FusedLineReader fusedLineReader() {
  return readFusedLine;
}
#endif

// Any one field at `at` into cell, leaving `at` on the delimiter or line end after it:
// the exact missing-value text is missing whatever it reads as and does not count for the
// range; a literal 9999 that is not that text does. A number that does not round into the
// ratings' range stops the import (false, and why).
bool readField(const char*& at, const char* const end, const char delim, const MissingText& missing,
               long long lineNo, int fieldNo, std::int16_t& cell, ValueTally& tally,
               std::string& why) {
  const char* const f = at;
  const char* q = at;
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
  at = q;
  const std::size_t len = std::size_t(q - f);
  const bool missingText =
      len == missing.size &&
      (len == 0 || (*f == *missing.text && std::memcmp(f, missing.text, len) == 0));
  int value = kMissingRating;
  bool numeric = true;
  if (missingText) {
    // stays missing
  } else if (integer) {
    const long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (nDigits > 4 && (s < kLowestRating || s > kHighestRating)) {
      why = outOfRange(lineNo, fieldNo, {f, len}, static_cast<double>(s));
      return false;
    }
    value = static_cast<int>(s);
  } else if (auto num = numericValueOrLimit({f, len})) {
    const double r = roundHalfEven(*num);
    if (!(r >= kLowestRating && r <= kHighestRating)) {
      why = outOfRange(lineNo, fieldNo, {f, len}, r);
      return false;
    }
    value = static_cast<int>(r);
  } else {
    numeric = false;
    if (len > 0) {
      ++tally.notNumbers;
      if (tally.firstNotNumbers.size() < kNotNumbersPlaced) {
        tally.firstNotNumbers.emplace_back(lineNo, fieldNo);
      }
    }
  }
  if (!missingText && numeric) {
    ++tally.slowNumbers;
    tally.literalMissing += value == kMissingRating;
    tally.maxval = std::max(tally.maxval, value);
    tally.minval = std::min(tally.minval, value);
  }
  cell = static_cast<std::int16_t>(value);
  return true;
}

// The range of the values read, the short fields' folded in, into out.
void noteRange(ValueTally& tally, ParsedData& out) {
  for (int v = 0; v < 100; ++v) {
    if (tally.seen[v]) {
      tally.maxval = std::max(tally.maxval, v);
      tally.minval = std::min(tally.minval, v);
    }
  }
  out.maxval = static_cast<std::int16_t>(tally.maxval);
  out.minval = static_cast<std::int16_t>(tally.minval);
}

// The second pass: the values, line by line from dataStart. Most lines hold only short
// integers and empty fields; such a line is read whole in one scan. In any other line the
// short fields are still read in the same scan that finds the field's end, and everything
// else goes to the one numeric reader. A cell its line never filled (a short, empty or cut
// line) is a missing rating.
bool readValues(const char* const begin, const char* const dataStart, const char* const end,
                const std::vector<const char*>& lineEnds, const char delim,
                const MissingText& missing, ParsedData& out, ValueTally& tally, std::string& why) {
  const char* at = dataStart;  // a cursor of this pass alone, so it can live in a register
  const long long firstLine = out.labels ? 2 : 1;
  const ShortLineReader readShort = shortLineReader();
  for (int row = 1; row <= out.rowCount; ++row) {
    const long long lineNo = firstLine + row - 1;
    std::int16_t* const cells = out.ratings.row(row);
    std::int16_t* cell = cells;
    const char* const lineEnd = lineEnds[std::size_t(row - 1)];
    if (at < lineEnd && !(missing.shortFields && readShort(at, lineEnd, begin, end, delim, cell,
                                                           cells + out.colCount, tally.seen))) {
      cell = cells;
      while (true) {
        if (missing.shortFields) readShortFields(at, end, delim, cell, tally.seen);
        const int fieldNo = static_cast<int>(cell - cells) + 1;
        if (!readField(at, end, delim, missing, lineNo, fieldNo, *cell++, tally, why)) {
          return false;
        }
        if (at < end && *at == delim) {
          ++at;
          continue;
        }
        break;
      }
    }
    std::fill(cell, cells + out.colCount, kMissingRating);
    out.ratings.setFieldsRead(row, static_cast<int>(cell - cells));
    at = skipLineEnd(lineEnd, end);
  }
  noteRange(tally, out);
  return true;
}

// A file read whole: refused when not one data field is a number, with a warning when
// most fields that hold something are not numbers.
ImportResult judgeValues(std::string_view bytes, std::string_view data, char delim,
                         const std::string& displayName, const ValueTally& tally, ParsedData& out) {
  const bool anyNumber =
      tally.slowNumbers > 0 ||
      std::any_of(std::begin(tally.seen), std::end(tally.seen), [](bool b) { return b; });
  if (!anyNumber) {
    // Analysed, such a file would be all missing: some other format was read as this one.
    ImportResult refused =
        failure(displayName, translate("Data", "none of its data fields is a number.") +
                                 likelyCause(bytes, data, delim) + " " +
                                 translate("Data", "Nothing was changed."));
    refused.refused = true;
    return refused;
  }
  ImportResult result;
  result.ok = true;
  if (tally.notNumbers > 0) {
    // Every number read is a cell other than 9999, or a literal 9999.
    long long numbers = tally.literalMissing;
    for (int row = 1; row <= out.rowCount; ++row) {
      const std::int16_t* cells = out.ratings.row(row);
      numbers += std::count_if(cells, cells + out.colCount,
                               [](std::int16_t v) { return v != kMissingRating; });
    }
    out.notNumbers = tally.notNumbers;
    out.firstNotNumbers = tally.firstNotNumbers;
    out.numbers = numbers;
    if (tally.notNumbers > numbers) {
      result.warning =
          fillIn(translate("Data",
                           "%1 of the %2 data fields of %3 that are neither empty nor the "
                           "missing value are not numbers; they were read as missing "
                           "ratings."),
                 {decimalText(tally.notNumbers), decimalText(tally.notNumbers + numbers),
                  displayName}) +
          likelyCause(bytes, data, delim);
    }
  }
  return result;
}

// The bytes of a file as the one pass over it holds them: a window refilled from the file
// a piece at a time, so that no more than a line and a piece are held at once, and the
// pieces are read into memory that is already in the cache.
class ByteWindow {
 public:
  ByteWindow(std::FILE* file, std::size_t piece)
      : file_(file), piece_(std::max<std::size_t>(piece, 1)) {}
  const char* begin() const { return buf_.get(); }
  const char* end() const { return buf_.get() + size_; }
  // Whether end() is the end of the file.
  bool last() const { return last_; }
  bool failed() const { return failed_; }
  // Keeps the bytes from p on, and up to two before it (a line's readers look at them), and
  // reads another piece after them; p (null before the first piece) moves with its byte.
  void more(const char*& p) {
    const std::size_t from = p ? std::size_t(p - buf_.get()) : 0;
    const std::size_t start = from - std::min<std::size_t>(from, 2);
    const std::size_t held = size_ - start;
    if (capacity_ - held < piece_) {
      const std::size_t capacity = std::max(capacity_ * 2, held + piece_);
      std::unique_ptr<char[]> bigger(new char[capacity]);
      if (held > 0) std::memcpy(bigger.get(), buf_.get() + start, held);
      buf_ = std::move(bigger);
      capacity_ = capacity;
    } else if (start > 0) {
      std::memmove(buf_.get(), buf_.get() + start, held);
    }
    size_ = held;
    p = buf_.get() + (from - start);
    const std::size_t wanted = capacity_ - size_;
    const std::size_t got = std::fread(buf_.get() + size_, 1, wanted, file_);
    size_ += got;
    if (got < wanted) {
      last_ = true;
      failed_ = std::ferror(file_) != 0;
    }
  }

 private:
  std::FILE* file_;
  std::size_t piece_;
  std::unique_ptr<char[]> buf_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  bool last_ = false;
  bool failed_ = false;
};

// The whole line at p in the window (more pieces read as needed): its line end, or null
// when the file could not be read.
const char* wholeLine(ByteWindow& w, const char*& p) {
  while (true) {
    const char* const q = findLineEnd(p, w.end());
    if (!unfinished(q, w.end(), w.last())) return q;
    w.more(p);
    if (w.failed()) return nullptr;
  }
}

// The fields of the line [p, q): 0 for an empty line.
long long fieldsOf(const char* p, const char* q, char delim) {
  return q == p ? 0 : 1 + static_cast<long long>(countByte(p, q, delim));
}

// The import in one pass over a file read a piece at a time: the header line as the first
// pass reads it; the cells of every line straight into a matrix as wide as the header or the
// first data line, room reserved for the most lines a file may have and kept for those it
// has; each line's end found by the line's own reader. Nothing when the file is one this
// pass leaves to the two passes over the whole file (it cannot be read, a line is wider
// than the first data line or the header, a field stops the import, a count reaches a limit,
// none of the data fields or most of those holding something are not numbers, it has no
// data line or only empty ones), so that every message is theirs.
std::optional<ImportResult> readInOnePass(ByteWindow& w, std::uintmax_t fileSize, char delim,
                                          const MissingText& missing,
                                          const std::string& displayName, ParsedData& out) {
  out = ParsedData{};
  const char* p = nullptr;
  w.more(p);
  while (!w.failed() && !w.last() && w.end() - p < std::ptrdiff_t(kByteOrderMark.size())) {
    w.more(p);
  }
  if (w.failed()) return std::nullopt;
  if (std::string_view(p, std::size_t(w.end() - p)).starts_with(kByteOrderMark)) {
    p += kByteOrderMark.size();
  }
  if (p == w.end()) return std::nullopt;

  // The first line: the header, or the first data line.
  const char* q = wholeLine(w, p);
  if (!q) return std::nullopt;
  long long width = 0;
  {
    std::vector<std::string_view> first;
    const char* s = p;
    for (const char* c = p; c < q; ++c) {
      if (*c == delim) {
        first.emplace_back(s, std::size_t(c - s));
        s = c + 1;
      }
    }
    if (q > p) first.emplace_back(s, std::size_t(q - s));
    width = static_cast<long long>(first.size());
    if (width > kMaxFields) return std::nullopt;
    out.labels = std::none_of(first.begin(), first.end(), [](std::string_view f) {
      return numericValueOrLimit(f).has_value();
    });
    if (out.labels) {
      out.headerNames.reserve(first.size());
      for (std::string_view name : first) out.headerNames.push_back(plainName(utf8OrLatin1(name)));
    }
  }
  if (out.labels) {
    p = skipLineEnd(q, w.end());
    if (p == w.end() && !w.last()) w.more(p);
    if (w.failed() || p == w.end()) return std::nullopt;
    if (!(q = wholeLine(w, p))) return std::nullopt;
    width = std::max(width, fieldsOf(p, q, delim));
  }
  if (width == 0 || width > kMaxFields) return std::nullopt;

  // Every line has a byte at least, but the last: no more lines than bytes and one.
  const int most = static_cast<int>(
      std::min<std::uintmax_t>(kMaxDataLines, fileSize == 0 ? kMaxDataLines : fileSize + 1));
  try {
    out.ratings.reserveRows(most, static_cast<int>(width));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  ValueTally tally;
  std::string why;
  const FusedLineReader readShort = fusedLineReader();
  const long long firstLine = out.labels ? 2 : 1;
  int row = 0;
  while (true) {
    if (p == w.end()) {
      if (w.last()) break;
      w.more(p);
      if (w.failed()) return std::nullopt;
      continue;
    }
    if (row == most) return std::nullopt;
    std::int16_t* const cells = out.ratings.row(row + 1);
    std::int16_t* const cellsEnd = cells + width;
    std::int16_t* cell = cells;
    LineRead read = LineRead::Other;
    if (missing.shortFields) {
      read = readShort(p, w.begin(), w.end(), w.last(), delim, cell, cellsEnd, tally.seen, q);
      if (read == LineRead::Unfinished) {
        w.more(p);
        if (w.failed()) return std::nullopt;
        continue;
      }
    }
    if (read == LineRead::Other) {
      cell = cells;
      if (!(q = wholeLine(w, p))) return std::nullopt;
      if (fieldsOf(p, q, delim) > width) return std::nullopt;
      const char* at = p;
      const long long lineNo = firstLine + row;
      while (q > p) {
        if (missing.shortFields) readShortFields(at, w.end(), delim, cell, tally.seen);
        const int fieldNo = static_cast<int>(cell - cells) + 1;
        if (!readField(at, w.end(), delim, missing, lineNo, fieldNo, *cell++, tally, why)) {
          return std::nullopt;
        }
        if (at < w.end() && *at == delim) {
          ++at;
          continue;
        }
        break;
      }
    }
    std::fill(cell, cellsEnd, kMissingRating);
    ++row;
    out.ratings.setFieldsRead(row, static_cast<int>(cell - cells));
    p = skipLineEnd(q, w.end());
  }
  if (row == 0) return std::nullopt;
  out.ratings.keepRows(row);
  out.rowCount = static_cast<std::int16_t>(row);
  out.colCount = static_cast<std::int16_t>(width);
  noteRange(tally, out);
  const bool anyNumber =
      tally.slowNumbers > 0 ||
      std::any_of(std::begin(tally.seen), std::end(tally.seen), [](bool b) { return b; });
  if (!anyNumber) return std::nullopt;
  if (tally.notNumbers > 0) {
    // The warning names what the fields seem to be from the file's first bytes.
    long long numbers = tally.literalMissing;
    for (int r = 1; r <= out.rowCount; ++r) {
      const std::int16_t* cells = out.ratings.row(r);
      numbers += std::count_if(cells, cells + out.colCount,
                               [](std::int16_t v) { return v != kMissingRating; });
    }
    if (tally.notNumbers > numbers) return std::nullopt;
  }
  return judgeValues({}, {}, delim, displayName, tally, out);
}

}  // namespace

void limitImportLineReader(ImportLineReader widest) {
  lineReaderCap = widest;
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

  out = ParsedData{};
  const char* dataStart = begin;
  long long lines = 0;
  long long widest = 0;
  std::vector<const char*> lineEnds;
  if (auto why = measureLines(begin, end, delim, out, dataStart, lines, widest, lineEnds)) {
    return failure(displayName, *why);
  }
  const long long dataLines = lines - (out.labels ? 1 : 0);
  if (lines == 0) return failure(displayName, translate("Data", "the file is empty."));
  if (dataLines == 0) {
    return failure(displayName, translate("Data", "it holds only a header line, no data line."));
  }
  if (widest == 0) return failure(displayName, translate("Data", "every line of it is empty."));
  out.rowCount = static_cast<std::int16_t>(dataLines);
  out.colCount = static_cast<std::int16_t>(widest);
  try {
    out.ratings.reset(out.rowCount, out.colCount);
  } catch (const std::bad_alloc&) {
    return failure(displayName,
                   fillIn(translate("Data", "there is not enough memory for its %1 x %2 ratings."),
                          {decimalText(dataLines), decimalText(widest)}));
  }

  ValueTally tally;
  std::string why;
  if (!readValues(begin, dataStart, end, lineEnds, delim, MissingText(missingValueText), out, tally,
                  why)) {
    return failure(displayName, why);
  }
  const std::string_view data(dataStart, std::size_t(end - dataStart));
  return judgeValues(bytes, data, delim, displayName, tally, out);
}

std::optional<ImportResult> parseTextFileInOnePass(const std::string& path, bool commaDelimited,
                                                   const std::string& missingValueText,
                                                   const std::string& displayName, ParsedData& out,
                                                   std::size_t pieceBytes) {
  if constexpr (!kLargeBuffersReserve) return std::nullopt;
  // A regular file only: a pipe or a device read here could not be read again whole.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::optional<ImportResult> result;
  try {
    ByteWindow window(file, pieceBytes);
    result = readInOnePass(window, ec ? 0 : size, commaDelimited ? ',' : '\t',
                           MissingText(missingValueText), displayName, out);
  } catch (...) {
    std::fclose(file);
    throw;
  }
  std::fclose(file);
  return result;
}

ImportResult loadDataFile(AppContext& app, const std::string& path) {
  try {
    // A workbook's sheet is read as the text of its tab-delimited export.
    const DataFormat& format = dataFormatOf(path);
    FormatText text;
    ParsedData parsed;
    // A text file in one pass as it is read; the file whole, where that pass leaves it.
    const auto* delimited = dynamic_cast<const TextFormat*>(&format);
    std::optional<ImportResult> quick =
        delimited ? parseTextFileInOnePass(path, delimited->commaDelimited(), app.MissingValueText,
                                           path, parsed)
                  : std::nullopt;
    if (!quick) {
      text = format.read(path, app.st.vDataSheetName);
      if (!text.ok) return failure(path, text.error);
      quick = parseDataFile(text.view(), text.commaDelimited, app.MissingValueText, path, parsed);
    }
    ImportResult result = std::move(*quick);
    if (!result.ok) return result;
    result.warning = format.warning(text, parsed, path, std::move(result.warning));
    text = FormatText();  // the file's bytes are no longer needed once parsed

    AnalysisState& st = app.st;
    st.Ratings.swap(parsed.ratings);
    st.rowCount = parsed.rowCount;
    st.colCount = parsed.colCount;
    st.Labels = parsed.labels;
    if (parsed.labels) st.HeaderNames = std::move(parsed.headerNames);
    st.maxval = parsed.maxval;
    st.minval = parsed.minval;
    st.vFileName = withoutDataExtension(st.vFileName);

    st.vTransposedSwitch = false;
    resetGrid(app, false);
    app.frmMain.in.mis.setText("9999");
    for (int pos = 1; pos <= 7; ++pos) app.setToolbarEnabled(pos, true);
    app.frmMain.mnuFile.setEnabled(true);

    const std::string base = st.vLastPath + st.vFileName;
    st.vDatFileName = base + ".dat";
    st.vOutFileName = base + ".out";
    st.vSavFileName = base + ".sav";
    st.vTbxFileName = base + ".tbx";
    st.vRunFileName = base + ".run";
    if (app.grid.refilled) app.grid.refilled();
    return result;
  } catch (const std::bad_alloc&) {
    return failure(path, translate("Data", "there is not enough memory to read it."));
  }
}

}  // namespace tabrix
