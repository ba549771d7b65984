/*
 * Reads one worksheet of an .xlsx or .ods workbook into tab-separated text, one line per row, and
 * lists a workbook's sheet names. Workbook opens the zip container through Zip, decides the
 * format, and either keeps the .ods content document or reads the .xlsx workbook, sheet,
 * shared-string and style parts. Each row's cells become text through xlsxCellText or odsCellText
 * and pass to SheetBuilder, which lays them out in row order, padded to one width and capped in
 * lines and fields. Any reading step that cannot go on calls fail, which throws Unreadable;
 * listSheets and readSheetAsTabText catch it and out-of-memory and return the reason as text.
 */
#include "data/Spreadsheet.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <pugixml.hpp>
#include <utility>

#include "data/DataImport.h"

namespace tabrix {

namespace {

// A reason the workbook cannot be read; thrown inside this unit only, where every path out
// of a reading step would otherwise have to carry it.
struct Unreadable {
  std::string why;
};

// Throws, so every helper below can give up at any depth; only listSheets and readSheetAsTabText
// catch Unreadable.
[[noreturn]] void fail(std::string why) {
  throw Unreadable{std::move(why)};
}

// Adds double quotes around the text as it is, with no escaping inside.
std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// ASCII-only folding: bytes outside A to Z, including the bytes of multi-byte UTF-8 characters,
// compare exactly.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal length first, then byte by byte with ASCII case folded; "Sheet1" equals "SHEET1".
bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

// Used on file names, so ".XLSX" counts the same as ".xlsx".
bool endsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && equalNoCase(text.substr(text.size() - end.size()), end);
}

// ---------------------------------------------------------------------------------------
// The zip container.

constexpr unsigned char kCompoundFileMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// An encrypted workbook is a compound file (not a zip) holding a stream named
// EncryptionInfo; any other compound file is an old binary workbook under a new name.
[[noreturn]] void failCompoundFile(const std::string& path) {
  // Reads the whole file into memory to search it for the stream name.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string_view name = "EncryptionInfo";
  std::string wide;
  // Compound files store stream names as 16-bit little-endian characters, so the name is searched
  // with a zero byte after each letter.
  for (char c : name) {
    wide += c;
    wide += '\0';
  }
  // Any occurrence of the name anywhere in the file counts as the encrypted case.
  if (bytes.find(wide) != std::string::npos) {
    fail(
        "it is protected by a password (an encrypted workbook). Save a copy without the "
        "password and open that.");
  }
  fail(
      "it is an older binary workbook, not an .xlsx or .ods one. Save it as .xlsx or .ods "
      "and open that.");
}

class Zip {
 public:
  // The first 8 bytes are checked before libzip sees the file, so a compound file gets its own
  // message rather than a generic "not a zip" one.
  explicit Zip(const std::string& path) {
    {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) fail("it could not be read (" + std::string(std::strerror(errno)) + ").");
      unsigned char head[8] = {};
      const std::size_t n = std::fread(head, 1, sizeof head, f);
      std::fclose(f);
      // A file shorter than 8 bytes skips this test and goes on to zip_open, which reports it.
      if (n == sizeof head && std::memcmp(head, kCompoundFileMagic, sizeof head) == 0) {
        failCompoundFile(path);
      }
    }
    int code = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency when it opens, so damage shows
    // here rather than in a later read.
    zip_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip_) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      const std::string what = zip_error_strerror(&error);
      zip_error_fini(&error);
      // Open and read errors mean the file itself could not be reached; everything else is taken
      // as a damaged or foreign file.
      if (code == ZIP_ER_OPEN || code == ZIP_ER_READ) fail("it could not be read (" + what + ").");
      // Out of memory is thrown as bad_alloc so the callers report it with kNoMemory rather than
      // as damage.
      if (code == ZIP_ER_MEMORY) throw std::bad_alloc();
      fail("it is damaged or not an .xlsx or .ods workbook (" + what + ").");
    }
  }
  // The archive is opened read-only, so it is discarded rather than closed, and nothing is written
  // back.
  ~Zip() {
    if (zip_) zip_discard(zip_);
  }
  Zip(const Zip&) = delete;
  Zip& operator=(const Zip&) = delete;

  // True when a part of that name exists, with case ignored as in locate.
  bool has(const std::string& name) const { return locate(name) >= 0; }

  // A part read piece by piece.
  class Stream {
   public:
    // A part that cannot be opened ends the whole read through damaged, naming the part.
    Stream(const Zip& zip, zip_int64_t index, std::string name) : name_(std::move(name)) {
      file_ = zip_fopen_index(zip.zip_, static_cast<zip_uint64_t>(index), 0);
      if (!file_) damaged(name_, zip_error_strerror(zip_get_error(zip.zip_)));
    }
    ~Stream() { zip_fclose(file_); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // Appends up to n bytes to out; false at the end of the part.
    bool readSome(std::string& out, std::size_t n) {
      const std::size_t had = out.size();
      // Grows out by n first so zip_fread can write straight into the string, then shrinks it to
      // what arrived.
      out.resize(had + n);
      const zip_int64_t got = zip_fread(file_, out.data() + had, n);
      if (got < 0) {
        out.resize(had);
        damaged(name_, zip_error_strerror(zip_file_get_error(file_)));
      }
      // A read of 0 bytes marks the end; for example, 100 bytes left and n of 65536 gives a string
      // 100 bytes longer and true, and the next call adds nothing and returns false.
      out.resize(had + static_cast<std::size_t>(got));
      return got > 0;
    }

   private:
    std::string name_;
    zip_file_t* file_ = nullptr;
  };

  // The part as a stream, or nothing when the archive has no such part.
  std::unique_ptr<Stream> open(const std::string& name) const {
    // A missing part gives nullptr; a part that exists but cannot be opened throws instead.
    const zip_int64_t index = locate(name);
    if (index < 0) return nullptr;
    return std::make_unique<Stream>(*this, index, name);
  }

  // The whole of a part, or nothing when the archive has no such part.
  std::optional<std::string> read(const std::string& name) const {
    const zip_int64_t index = locate(name);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    std::string bytes;
    // The size is only a hint: space is reserved when the size is known and below 2 GiB, and the
    // loop below still reads to the end.
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_SIZE) && st.size < (zip_uint64_t(1) << 31)) {
      bytes.reserve(static_cast<std::size_t>(st.size));
    }
    Stream stream(*this, index, name);
    // Reads 64 KiB at a time until readSome reports the end.
    while (stream.readSome(bytes, 1 << 16)) {
    }
    return bytes;
  }

  // Static so Stream can report a failing part through its Zip.
  [[noreturn]] static void damaged(const std::string& part, const std::string& what) {
    fail("it is damaged (its part " + part + " cannot be read: " + what + ").");
  }

 private:
  // Part names compare without regard to case, as the package formats say.
  zip_int64_t locate(const std::string& name) const {
    return zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
  }
  zip_t* zip_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// XML parts. Element and attribute names are compared by their local part, whatever
// namespace prefix the writing program chose.

struct XmlPart {
  std::string bytes;  // the document's strings point into these bytes
  pugi::xml_document doc;
};

// The bytes are moved into the XmlPart before parsing because an in-place parse leaves the
// document's strings pointing into them; returning the pair in a unique_ptr keeps those bytes at
// one address for as long as the document is used.
std::unique_ptr<XmlPart> parseXml(std::string bytes, const std::string& name) {
  auto part = std::make_unique<XmlPart>();
  part->bytes = std::move(bytes);
  // parse_ws_pcdata_single keeps text that is only whitespace when it is an element's only child,
  // so a cell holding " " is kept; parse_embed_pcdata stores an element's first text in its own
  // value, which ownText and appendCharacterData read.
  const unsigned options =
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
  pugi::xml_parse_result result =
      part->doc.load_buffer_inplace(part->bytes.data(), part->bytes.size(), options);
  // Out of memory is passed on as bad_alloc; any other parse error is reported as damage, with
  // pugixml's description and byte offset.
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) {
    fail("it is damaged (its part " + name + " is not well-formed XML: " + result.description() +
         " at byte " + std::to_string(result.offset) + ").");
  }
  return part;
}

std::unique_ptr<XmlPart> readXml(const Zip& zip, const std::string& name) {
  std::optional<std::string> bytes = zip.read(name);
  if (!bytes) fail("it is damaged (its part " + name + " is missing).");
  return parseXml(std::move(*bytes), name);
}

// The part after the last colon: "x:row" gives "row", and "row" stays "row".
std::string_view localName(const char* name) {
  const char* start = name;
  const char* p = name;
  for (; *p; ++p) {
    if (*p == ':') start = p + 1;
  }
  return {start, static_cast<std::size_t>(p - start)};
}

// Only element nodes match, so text or comment nodes never count as a "t" or a "row".
bool is(const pugi::xml_node& node, std::string_view local) {
  return node.type() == pugi::node_element && localName(node.name()) == local;
}

// The first matching child, or an empty node that is falsy and whose own lookups also come back
// empty, so calls can be chained.
pugi::xml_node child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (is(c, local)) return c;
  }
  return {};
}

// The attribute whose local name is local; with prefixed true only a prefixed one (r:id
// rather than id).
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view local,
                              bool prefixed = false) {
  // With prefixed true, "r:id" is taken and "id" is passed over, because a prefixed name is longer
  // than its local part.
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view n(a.name());
    if (localName(a.name()) == local && (!prefixed || n.size() != local.size())) return a;
  }
  return {};
}

// The element's own text: with embedded character data an element keeps its first piece as
// its value, the later pieces as children.
std::string_view ownText(const pugi::xml_node& node) {
  // Falls back to child_value, the first plain-text child, when the element's own value is empty.
  std::string_view text = node.value();
  if (text.empty()) text = node.child_value();
  return text;
}

// Joins the element's own first piece of text with every later text and CDATA child, in order, and
// skips nested elements.
void appendCharacterData(const pugi::xml_node& node, std::string& out) {
  out += node.value();
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  }
}

// A cell's text never splits a field or a line.
void flatten(std::string& text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
}

// ---------------------------------------------------------------------------------------
// Values as text.

std::optional<double> readDouble(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars does not take a leading '+', so one is dropped first; "+3" reads as 3.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole trimmed text must be a number: "3 kg" gives nothing. Empty text gives nothing too.
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// to_chars without a format gives the shortest text that reads back as the same double: 3.0 gives
// "3" and 0.1 gives "0.1". Empty on failure.
std::string shortestText(double v) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// A number as written in the file, in its shortest form; other text as it is.
std::string numberText(std::string_view written) {
  // "3.50" becomes "3.5" and "007" becomes "7"; "abc" stays "abc".
  if (auto v = readDouble(written)) return shortestText(*v);
  return std::string(written);
}

// Zeros are only added, never cut off: 7 with width 2 gives "07", and 12345 with width 4 stays
// "12345".
void appendPadded(std::string& out, long long value, int width) {
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// The civil date of a count of days since 1970-01-01.
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  // Counts in 400-year eras of 146097 days starting on March 1, so the leap day falls at the end
  // of each counted year; the month comes from mp (0 is March) and January and February are moved
  // into the next year.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

// Each part is padded to two digits: 9, 5, 0 gives "09:05:00".
std::string clockText(long long hours, long long minutes, long long seconds) {
  std::string out;
  appendPadded(out, hours, 2);
  out += ':';
  appendPadded(out, minutes, 2);
  out += ':';
  appendPadded(out, seconds, 2);
  return out;
}

// How a number cell's value is shown: as a number, or as a date, date and time, clock time, or
// elapsed time that may pass 24 hours.
enum class NumberStyle { Number, Date, DateTime, Time, ElapsedTime };

constexpr double kLastSerialDay = 2958465;  // 9999-12-31 in the 1900 date system

// The text of an .xlsx serial day number under a date or time style. The 1900 date system
// counts from 1900-01-01 as day 1 and keeps the day 1900-02-29 that never was (day 60),
// as the programs that write it do; the 1904 system counts from 1904-01-01 as day 0.
std::string serialText(double serial, NumberStyle style, bool system1904) {
  // Values below 0, above the last day, or NaN (which fails both comparisons) are shown as plain
  // numbers.
  if (!(serial >= 0 && serial <= kLastSerialDay + 1)) return shortestText(serial);
  // Rounds to whole seconds first, so 0.99999999 of a day becomes a full day rather than 23:59:59.
  const long long total = std::llround(serial * 86400.0);
  const long long days = total / 86400;
  const long long secs = total % 86400;
  // Time of day only: serial 1.75 gives total 151200, secs 64800, "18:00:00".
  if (style == NumberStyle::Time) return clockText(secs / 3600, secs / 60 % 60, secs % 60);
  // Elapsed hours are counted from the whole total: serial 1.5 gives total 129600 and "36:00:00".
  if (style == NumberStyle::ElapsedTime) return clockText(total / 3600, secs / 60 % 60, secs % 60);
  std::string out;
  long long y = 0;
  unsigned m = 0, d = 0;
  constexpr long long kDays1970From1899_12_30 = 25569;
  constexpr long long kDays1970From1904_01_01 = 24107;
  // 24107 is the named number of days from 1904-01-01 to 1970-01-01, so day 0 of this system is
  // 1904-01-01.
  if (system1904) {
    civilFromDays(days - kDays1970From1904_01_01, y, m, d);
  } else if (days == 0) {
    y = 1900, m = 1, d = 0;
  } else if (days == 60) {
    y = 1900, m = 2, d = 29;
  } else {
    // From day 61 onward the count starts at 1899-12-30: serial 61.5 gives civilFromDays(61 -
    // 25569) and "1900-03-01 12:00:00".
    civilFromDays(days - kDays1970From1899_12_30 - (days < 60 ? 1 : 0), y, m, d);
  }
  appendPadded(out, y, 4);
  out += '-';
  appendPadded(out, m, 2);
  out += '-';
  appendPadded(out, d, 2);
  // A plain date style still shows a time when the value has one; a date-and-time style always
  // does, even at midnight.
  if (style == NumberStyle::DateTime || secs != 0) {
    out += ' ';
    out += clockText(secs / 3600, secs / 60 % 60, secs % 60);
  }
  return out;
}

// An ISO 8601 date or date and time ("2024-03-15T10:30:00") as the sheet's text shows it:
// a blank for the T, no time at midnight.
std::string isoDateText(std::string_view written) {
  // "2024-03-15T10:30:00" becomes "2024-03-15 10:30:00"; "2024-03-15T00:00:00" becomes
  // "2024-03-15"; text without a T is kept as it is.
  std::string out(written);
  const std::size_t t = out.find('T');
  if (t != std::string::npos) {
    const std::string_view time = std::string_view(out).substr(t + 1);
    if (time == "00:00:00" || time == "00:00") {
      out.resize(t);
    } else {
      out[t] = ' ';
    }
  }
  return out;
}

// An ISO 8601 duration of hours, minutes and seconds ("PT10H30M00S") as HH:MM:SS.
std::string durationText(std::string_view written) {
  // A leading minus is kept and put back in front of the result: "-PT1H" gives "-01:00:00".
  std::string_view s = written;
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  // Text that does not start with "P" is returned as written.
  if (s.substr(0, 2) != "PT") {
    if (s.substr(0, 1) != "P") return std::string(written);
  }
  double days = 0, hours = 0, minutes = 0, seconds = 0;
  bool inTime = false;
  // Only the "P" is dropped; a following "T" is read by the loop and switches to the time units.
  s.remove_prefix(1);
  while (!s.empty()) {
    if (s.front() == 'T') {
      inTime = true;
      s.remove_prefix(1);
      continue;
    }
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= '0' && s[n] <= '9') || s[n] == '.')) ++n;
    // Each number must be followed by a unit letter; a number at the very end or a missing number
    // returns the text as written.
    if (n == 0 || n == s.size()) return std::string(written);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + n, v);
    if (ec != std::errc() || ptr != s.data() + n) return std::string(written);
    const char unit = s[n];
    if (unit == 'D' && !inTime) {
      days = v;
    } else if (unit == 'H' && inTime) {
      hours = v;
    } else if (unit == 'M' && inTime) {
      minutes = v;
    } else if (unit == 'S' && inTime) {
      seconds = v;
    } else {
      return std::string(written);
    }
    s.remove_prefix(n + 1);
  }
  // Days are folded into hours: "P1DT2H" gives 93600 seconds and "26:00:00", and "PT10H30M00S"
  // gives "10:30:00".
  const long long total = std::llround(((days * 24 + hours) * 60 + minutes) * 60 + seconds);
  return (negative ? "-" : "") + clockText(total / 3600, total / 60 % 60, total % 60);
}

// What an .xlsx number format shows: the first section of its code, without quoted text,
// escaped and padding characters and bracketed colours or conditions.
NumberStyle styleOfFormatCode(std::string_view code) {
  // month is kept apart because 'm' means minutes next to h or s and months otherwise; date and
  // time are decided only after the whole section is read.
  bool date = false, time = false, elapsed = false, month = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // Case is ignored, so "YYYY" and "yyyy" both count as a date.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (c == ';') break;
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      // A bracket holding a single letter repeated, such as "[h]" or "[mm]", is an elapsed-time
      // field; colour or condition brackets such as "[Red]" change nothing.
      if (!inside.empty() &&
          std::string_view("hHmMsS").find(inside.front()) != std::string_view::npos &&
          inside.find_first_not_of(inside.front()) == std::string_view::npos) {
        elapsed = time = true;
      }
      i = close;
    } else if (c == 'a' &&
               (equalNoCase(code.substr(i, 5), "am/pm") || equalNoCase(code.substr(i, 3), "a/p"))) {
      // "am/pm" or "a/p" marks a clock time; its letters are skipped so the m of "am" is not read
      // as a month.
      time = true;
      i += equalNoCase(code.substr(i, 5), "am/pm") ? 4 : 2;
    } else if (c == 'y' || c == 'd') {
      date = true;
    } else if (c == 'h' || c == 's') {
      time = true;
    } else if (c == 'm') {
      month = true;
    }
  }
  // "yyyy-mm-dd" gives Date, "h:mm" gives Time, "[h]:mm:ss" gives ElapsedTime, a lone "mm" gives
  // Date, and "0.00" gives Number.
  if (date || (month && !time)) return time ? NumberStyle::DateTime : NumberStyle::Date;
  if (time) return elapsed ? NumberStyle::ElapsedTime : NumberStyle::Time;
  return NumberStyle::Number;
}

// The built-in formats by id; the listed ids give the styles below and any other id is shown as a
// number. A custom format with the same id takes priority in readCellStyles.
NumberStyle styleOfBuiltInFormat(long id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) ||
      (id >= 50 && id <= 58)) {
    return NumberStyle::Date;
  }
  if (id == 22) return NumberStyle::DateTime;
  if ((id >= 18 && id <= 21) || id == 32 || id == 33 || id == 45 || id == 47) {
    return NumberStyle::Time;
  }
  if (id == 46) return NumberStyle::ElapsedTime;
  return NumberStyle::Number;
}

// ---------------------------------------------------------------------------------------
// The sheet as rows of fields, and its text.

constexpr long long kLineCap = kMaxDataLines + 2;  // a header line and one line too many
// Field and line caps use kMaxFields and kMaxDataLines from DataImport.h.
constexpr long long kFieldCap = kMaxFields + 1;    // one field too many

// One row (or run of equal rows) holding at least one value: its fields from column 1 to its
// last value, joined by tabs, at most kFieldCap of them.
struct RowText {
  // repeat is how many equal rows this entry stands for; fields is the column of its last value
  // kept, at most kFieldCap.
  long long row = 0;  // 1-based
  long long repeat = 1;
  std::string text;
  long long fields = 0;
};

// Gathers rows in any order through addRow, then text lays them out once. The full width and last
// row are tracked even beyond the caps, so text can still tell a sheet that is too wide or too
// long.
class SheetBuilder {
 public:
  // Takes the cells of one row (column, text), in any order; empty texts are no value.
  void addRow(long long row, long long repeat,
              std::vector<std::pair<long long, std::string>>& cells) {
    // Sorting is skipped when cells already come in column order, which is how workbooks usually
    // write them.
    if (!std::is_sorted(cells.begin(), cells.end(),
                        [](const auto& a, const auto& b) { return a.first < b.first; })) {
      std::stable_sort(cells.begin(), cells.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Only columns holding text count; a row of empty cells adds nothing, not even to the width.
    long long last = 0;
    for (const auto& [col, text] : cells) {
      if (!text.empty()) last = std::max(last, col);
    }
    // A row with no value, or a repeat of 0 or less, is dropped.
    if (last == 0 || repeat <= 0) return;
    width_ = std::max(width_, last);
    lastRow_ = std::max(lastRow_, row + repeat - 1);
    // Rows past the line cap still counted toward width_ and lastRow_ above, but their text is not
    // kept.
    if (row > kLineCap) return;
    RowText r;
    r.row = row;
    // The run is cut at the line cap: a run of 5 starting at row kLineCap keeps 1.
    r.repeat = std::min(repeat, kLineCap - row + 1);
    for (const auto& [col, text] : cells) {
      if (text.empty()) continue;
      if (col > kFieldCap) break;
      if (col <= r.fields) continue;  // a column given twice keeps its first value
      // Tabs go before each value to reach its column: cells (1,"a"), (3,"x") give "a\t\tx" with
      // fields 3; the first value needs one tab fewer because nothing comes before column 1.
      r.text.append(static_cast<std::size_t>(col - r.fields - (r.fields == 0 ? 1 : 0)), '\t');
      r.text += text;
      r.fields = col;
    }
    // Once a row starts inside or before the run before it, text must sort the rows.
    if (!rows_.empty() && rows_.back().row + rows_.back().repeat > row) ordered_ = false;
    rows_.push_back(std::move(r));
  }

  // Every line gets width - 1 tabs in total, whatever its own length. With no value at all,
  // lastRow_ is 0 and the result is empty.
  std::string text() {
    if (!ordered_) {
      std::stable_sort(rows_.begin(), rows_.end(),
                       [](const RowText& a, const RowText& b) { return a.row < b.row; });
    }
    // A first line with too many fields is refused before any other line is read.
    const long long lines = std::min(lastRow_, width_ > kMaxFields ? 1 : kLineCap);
    // The row's own tabs plus this padding add up to width - 1: "a\t\tx" in a sheet 5 wide gets 2
    // more tabs.
    const long long width = std::min(width_, kFieldCap);
    std::string out;
    // The reserve is only an estimate of the output size.
    std::size_t estimate = 0;
    for (const RowText& r : rows_) {
      estimate +=
          (r.text.size() + static_cast<std::size_t>(width)) * static_cast<std::size_t>(r.repeat);
    }
    out.reserve(estimate + static_cast<std::size_t>(lines) * static_cast<std::size_t>(width));
    long long line = 1;
    // Writes empty lines of width - 1 tabs for rows with no value, up to but not including upTo,
    // never past lines.
    auto emptyLines = [&](long long upTo) {
      for (; line < upTo && line <= lines; ++line) {
        out.append(static_cast<std::size_t>(width - 1), '\t');
        out += '\n';
      }
    };
    for (const RowText& r : rows_) {
      // The stable sort keeps the earlier of two equal rows first, so a row given again, or the
      // part of a run that overlaps one already written, is skipped.
      if (r.row < line) continue;  // a row given twice keeps its first cells
      emptyLines(r.row);
      for (long long k = 0; k < r.repeat && line <= lines; ++k, ++line) {
        out += r.text;
        out.append(static_cast<std::size_t>(width - std::min(r.fields, width)), '\t');
        out += '\n';
      }
    }
    // Fills in empty lines up to the last row counted, including rows whose text lies past the
    // cap.
    emptyLines(lines + 1);
    return out;
  }

 private:
  // width_ and lastRow_ cover every value seen, even beyond the caps; rows_ holds only what text
  // may write.
  std::vector<RowText> rows_;
  long long width_ = 0;
  long long lastRow_ = 0;
  bool ordered_ = true;
};

// ---------------------------------------------------------------------------------------
// .xlsx

std::string folderOf(const std::string& part) {
  // "xl/workbook.xml" gives "xl/", with the slash kept; a name with no slash gives "".
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name: relative to the source's folder unless it starts
// with a slash; "." and ".." steps resolved.
std::string resolveTarget(const std::string& sourceFolder, std::string target) {
  // From folder "xl/worksheets/", "../media/a.png" gives "xl/media/a.png"; "/xl/styles.xml" gives
  // "xl/styles.xml".
  std::string path = target.starts_with('/') ? target.substr(1) : sourceFolder + target;
  std::vector<std::string> steps;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    const std::string step = path.substr(from, slash - from);
    // ".." at the root is dropped rather than reported.
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    from = slash + 1;
  }
  std::string out;
  for (const std::string& s : steps) out += (out.empty() ? "" : "/") + s;
  return out;
}

// A relationship's type and its target, already resolved to a part name.
struct Relationship {
  std::string type;
  std::string target;
};

// The relationships of a part, by id; none when it has no relationship part.
std::map<std::string, Relationship> relationshipsOf(const Zip& zip, const std::string& part) {
  const std::string folder = folderOf(part);
  // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name gives "_rels/.rels", the
  // package's own relationships.
  const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  std::map<std::string, Relationship> out;
  std::optional<std::string> bytes = zip.read(rels);
  if (!bytes) return out;
  auto xml = parseXml(std::move(*bytes), rels);
  for (pugi::xml_node r = child(xml->doc, "Relationships").first_child(); r; r = r.next_sibling()) {
    if (!is(r, "Relationship")) continue;
    // External targets point outside the package, so they are never read as parts.
    if (std::string_view(attribute(r, "TargetMode").value()) == "External") continue;
    // When an id is given twice, the later entry replaces the earlier one.
    out[attribute(r, "Id").value()] = {attribute(r, "Type").value(),
                                       resolveTarget(folder, attribute(r, "Target").value())};
  }
  return out;
}

// Matches only the last step of the type: kind "styles" matches a type ending in "/styles" but not
// one ending in "xstyles".
bool typeIs(const std::string& type, std::string_view kind) {
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

// A sheet's name as the workbook shows it and the part that holds its cells.
struct XlsxSheet {
  std::string name;
  std::string part;
};

// What every sheet of an .xlsx needs: the shared-string and style parts are empty when the
// workbook names none, and system1904 picks the date system for serialText.
struct XlsxBook {
  std::vector<XlsxSheet> sheets;
  std::string sharedStringsPart;
  std::string stylesPart;
  bool system1904 = false;
};

// The workbook part is found through the package's root relationships, in id order, so the last
// officeDocument entry wins.
XlsxBook readXlsxBook(const Zip& zip) {
  std::string workbook;
  for (const auto& [id, rel] : relationshipsOf(zip, "")) {
    if (typeIs(rel.type, "officeDocument")) workbook = rel.target;
  }
  // The usual location is tried when no relationship names the workbook.
  if (workbook.empty() && zip.has("xl/workbook.xml")) workbook = "xl/workbook.xml";
  if (workbook.empty() || !zip.has(workbook)) {
    fail("it is damaged or not an .xlsx or .ods workbook (it has no workbook part).");
  }
  XlsxBook book;
  const auto rels = relationshipsOf(zip, workbook);
  for (const auto& [id, rel] : rels) {
    if (typeIs(rel.type, "sharedStrings")) book.sharedStringsPart = rel.target;
    if (typeIs(rel.type, "styles")) book.stylesPart = rel.target;
  }
  auto xml = readXml(zip, workbook);
  const pugi::xml_node root = child(xml->doc, "workbook");
  const std::string_view date1904 = attribute(child(root, "workbookPr"), "date1904").value();
  // Only "1" or "true" turn on the 1904 system; a missing attribute means the 1900 one.
  book.system1904 = date1904 == "1" || date1904 == "true";
  for (pugi::xml_node s = child(root, "sheets").first_child(); s; s = s.next_sibling()) {
    if (!is(s, "sheet")) continue;
    // The sheet's relationship id is read only from a prefixed attribute such as r:id; a sheet
    // with none is skipped by the check below.
    const auto rel = rels.find(attribute(s, "id", true).value());
    // Chart and dialog sheets hold no cells.
    if (rel == rels.end() || !typeIs(rel->second.type, "worksheet")) continue;
    book.sheets.push_back({attribute(s, "name").value(), rel->second.target});
  }
  return book;
}

// The text of a shared or inline string: plain text, or runs of rich text; the phonetic
// runs (rPh) are not shown.
std::string richText(const pugi::xml_node& node) {
  // Text directly under the node, and the text of each rich-text run, are joined in order; other
  // children, such as the phonetic runs, are skipped.
  std::string text;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (is(c, "t")) {
      appendCharacterData(c, text);
    } else if (is(c, "r")) {
      appendCharacterData(child(c, "t"), text);
    }
  }
  flatten(text);
  return text;
}

std::vector<std::string> readSharedStrings(const Zip& zip, const std::string& part) {
  std::vector<std::string> strings;
  // No shared-string part gives an empty list; a cell that then names a shared string fails in
  // xlsxCellText.
  if (part.empty() || !zip.has(part)) return strings;
  auto xml = readXml(zip, part);
  for (pugi::xml_node si = child(xml->doc, "sst").first_child(); si; si = si.next_sibling()) {
    if (!is(si, "si")) continue;
    strings.push_back(richText(si));
  }
  return strings;
}

// The style of each cell format (the s attribute of a cell indexes this list).
std::vector<NumberStyle> readCellStyles(const Zip& zip, const std::string& part) {
  std::vector<NumberStyle> styles;
  if (part.empty() || !zip.has(part)) return styles;
  auto xml = readXml(zip, part);
  const pugi::xml_node root = child(xml->doc, "styleSheet");
  // Custom formats by id, so the cell formats below can look up their style.
  std::map<long, NumberStyle> custom;
  for (pugi::xml_node f = child(root, "numFmts").first_child(); f; f = f.next_sibling()) {
    if (is(f, "numFmt")) {
      custom[attribute(f, "numFmtId").as_int()] =
          styleOfFormatCode(attribute(f, "formatCode").value());
    }
  }
  for (pugi::xml_node xf = child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
    if (!is(xf, "xf")) continue;
    const long id = attribute(xf, "numFmtId").as_int();
    const auto c = custom.find(id);
    // A custom format with the id takes priority over the built-in one. A missing numFmtId reads
    // as 0 and comes out as Number.
    styles.push_back(c != custom.end() ? c->second : styleOfBuiltInFormat(id));
  }
  return styles;
}

// The column of a cell reference ("C5" is 3); 0 when it has no letters.
long long columnOf(std::string_view ref) {
  // "AA1" gives 27 and "c5" gives 3; reading stops at the first character that is not a letter.
  long long col = 0;
  for (char c : ref) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + (c - 'A' + 1);
    // A column past 2^40 gives 0, which XlsxRows reports as a bad cell name instead of letting the
    // number overflow.
    if (col > (1LL << 40)) return 0;
  }
  return col;
}

// What a cell needs in order to turn into text, shared by all rows of one sheet; part names the
// sheet in error messages.
struct XlsxContext {
  std::vector<std::string> strings;
  std::vector<NumberStyle> styles;
  bool system1904 = false;
  std::string part;
};

// What a cell element holds, gathered in one pass over its attributes and children.
struct XlsxCell {
  // ref, type, v and is point into the parsed document and are valid only while it is. A cell with
  // no s attribute uses style 0.
  bool hasRef = false;
  std::string_view ref;
  std::string_view type;
  unsigned style = 0;
  pugi::xml_node v;
  pugi::xml_node is;
};

XlsxCell partsOf(const pugi::xml_node& c) {
  XlsxCell cell;
  // When an attribute or child appears twice, the later one wins.
  for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view n = localName(a.name());
    if (n == "r") {
      cell.hasRef = true;
      cell.ref = a.value();
    } else if (n == "t") {
      cell.type = a.value();
    } else if (n == "s") {
      cell.style = a.as_uint();
    }
  }
  for (pugi::xml_node k = c.first_child(); k; k = k.next_sibling()) {
    if (k.type() != pugi::node_element) continue;
    const std::string_view n = localName(k.name());
    if (n == "v") {
      cell.v = k;
    } else if (n == "is") {
      cell.is = k;
    }
  }
  return cell;
}

// Checked in order: an inline string, a shared string, a boolean, an ISO date, literal text, then
// a number shown under its cell style.
std::string xlsxCellText(const XlsxCell& cell, const XlsxContext& ctx) {
  const std::string_view type = cell.type;
  const std::string_view value = cell.v ? ownText(cell.v) : std::string_view();
  // An inline string with no is child falls through to the literal text case below.
  if (type == "inlineStr" && cell.is) return richText(cell.is);
  if (type == "s") {
    if (value.empty()) return {};
    std::size_t index = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
    // The index must be a whole decimal number within the shared strings; anything else makes the
    // whole sheet unreadable.
    if (ec != std::errc() || ptr != value.data() + value.size() || index >= ctx.strings.size()) {
      fail("it is damaged (its part " + ctx.part + " refers to shared string " +
           std::string(value) + ", which it does not hold).");
    }
    return ctx.strings[index];
  }
  if (type == "b") {
    if (value.empty()) return {};
    return value == "0" || value == "false" ? "FALSE" : "TRUE";
  }
  if (type == "d") return isoDateText(value);
  std::string text(value);
  // Formula strings, error values and inline strings without runs are shown as written, only
  // flattened.
  if (type == "str" || type == "e" || type == "inlineStr") {
    flatten(text);
    return text;
  }
  // A number cell whose value does not read as a number is shown as written.
  const std::optional<double> number = readDouble(value);
  if (!number) {
    flatten(text);
    return text;
  }
  const unsigned style = cell.style;
  // A style index past the end of the list, or a Number style, shows the shortest form: "1.50"
  // gives "1.5".
  if (style < ctx.styles.size() && ctx.styles[style] != NumberStyle::Number) {
    return serialText(*number, ctx.styles[style], ctx.system1904);
  }
  return shortestText(*number);
}

// Turns row elements into numbered rows for a SheetBuilder; rowNo_ carries over between calls, so
// rows read in separate pieces keep counting.
class XlsxRows {
 public:
  XlsxRows(const XlsxContext& ctx, SheetBuilder& out) : ctx_(ctx), out_(out) {}

  void add(const pugi::xml_node& row) {
    // A row with no r attribute is numbered one past the row before; the first such row is 1.
    if (const pugi::xml_attribute r = attribute(row, "r")) {
      rowNo_ = r.as_llong();
      if (rowNo_ < 1 || rowNo_ > (1LL << 40)) {
        fail("it is damaged (its part " + ctx_.part + " holds a row numbered " + quoted(r.value()) +
             ").");
      }
    } else {
      ++rowNo_;
    }
    // cells_ is cleared rather than recreated, so its storage is reused from row to row.
    cells_.clear();
    long long col = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (!is(c, "c")) continue;
      const XlsxCell cell = partsOf(c);
      // A cell without a reference takes the column after the previous cell of the same row.
      if (cell.hasRef) {
        col = columnOf(cell.ref);
        if (col == 0) {
          fail("it is damaged (its part " + ctx_.part + " holds a cell named " + quoted(cell.ref) +
               ").");
        }
      } else {
        ++col;
      }
      // Empty texts are dropped here, so a row of empty cells reaches addRow with no cells and is
      // ignored there.
      std::string text = xlsxCellText(cell, ctx_);
      if (!text.empty()) cells_.emplace_back(col, std::move(text));
    }
    // A separate row element never stands for more than one row, so the repeat is always 1.
    out_.addRow(rowNo_, 1, cells_);
  }

 private:
  const XlsxContext& ctx_;
  SheetBuilder& out_;
  long long rowNo_ = 0;
  std::vector<std::pair<long long, std::string>> cells_;
};

// The whole worksheet as one document.
void readXlsxSheetWhole(const Zip& zip, const XlsxContext& ctx, SheetBuilder& out) {
  // The whole part is parsed at once; used when reading in pieces fails, so its parse error names
  // what is wrong.
  auto xml = readXml(zip, ctx.part);
  const pugi::xml_node root = child(xml->doc, "worksheet");
  if (!root) fail("it is damaged (its part " + ctx.part + " is not a worksheet).");
  XlsxRows rows(ctx, out);
  for (pugi::xml_node row = child(root, "sheetData").first_child(); row; row = row.next_sibling()) {
    if (is(row, "row")) rows.add(row);
  }
}

// Characters accepted when walking back over a tag name or prefix in the byte search below.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

// The worksheet read in pieces of whole rows, so that a large sheet never stands in memory
// as one document: the pieces are cut after the rows' end tags and each is parsed by
// itself. Every cut that is not between two rows (an end tag inside a comment or a CDATA
// section) leaves a piece that does not parse; then, and for a part the cutting does not
// understand, the answer is false and nothing can be trusted of what was added to out.
bool readXlsxSheetInPieces(const Zip& zip, const XlsxContext& ctx, SheetBuilder& out) {
  // A missing part returns false, and readXlsxSheetWhole then reports it as missing.
  std::unique_ptr<Zip::Stream> stream = zip.open(ctx.part);
  if (!stream) return false;
  // Reads 1 MiB at a time.
  constexpr std::size_t kPiece = 1 << 20;
  std::string buf;
  bool more = true;
  // The start tag of sheetData, with the namespace prefix the writer chose.
  std::size_t body = std::string::npos;
  std::string prefix;
  std::size_t from = 0;
  while (body == std::string::npos) {
    if (!more) return false;
    more = stream->readSome(buf, kPiece);
    // The byte search assumes one byte per character, so UTF-16 text (known by its byte order
    // mark) goes to the whole-document reader.
    if (buf.starts_with("\xFF\xFE") || buf.starts_with("\xFE\xFF")) return false;
    bool waiting = false;  // a start tag not yet read to its end
    // Each hit must be the element's own name: preceded by "<" or by "<prefix:", and followed by a
    // blank, "/" or ">".
    for (std::size_t hit; (hit = buf.find("sheetData", from)) != std::string::npos;) {
      const std::size_t after = hit + 9;
      from = hit;
      waiting = true;
      // The hit is at the very end of what has been read, so its next byte is awaited; from stays
      // on the hit so it is searched again.
      if (after >= buf.size()) break;
      std::size_t lt = hit;
      while (lt > 0 && isNameChar(buf[lt - 1])) --lt;
      // Right after "sheetData", only a colon can make a prefix; "<xsheetData" has name characters
      // but no colon, and the lt == hit test below turns it down.
      const bool prefixed = lt > 0 && buf[lt - 1] == ':';
      if (prefixed) {
        --lt;
        while (lt > 0 && isNameChar(buf[lt - 1])) --lt;
      }
      if (lt > 0 && buf[lt - 1] == '<' && (prefixed || lt == hit) &&
          std::string_view(" \t\r\n/>").find(buf[after]) != std::string_view::npos) {
        const std::size_t gt = buf.find('>', after);
        if (gt == std::string::npos) break;
        // "<sheetData/>" has no rows, so nothing is added and the empty sheet counts as read.
        if (buf[gt - 1] == '/') return true;  // an empty sheet
        // The prefix keeps its colon ("x:"), so the end tags below can be built from it.
        prefix = buf.substr(lt, hit - lt);
        body = gt + 1;
        break;
      }
      from = after;
      waiting = false;
    }
    // With no hit waiting, the next search starts 9 bytes from the end, so a name cut in two by
    // the read is still found.
    if (!waiting && buf.size() > 9) from = std::max(from, buf.size() - 9);
  }
  // Everything up to the end of the start tag is dropped; the rest begins with the rows.
  buf.erase(0, body);
  // Row and sheetData end tags are looked for with the same prefix as the start tag.
  const std::string rowEnd = "</" + prefix + "row>";
  const std::string dataEnd = "</" + prefix + "sheetData>";
  XlsxRows rows(ctx, out);
  // parse_fragment lets one document hold many row elements side by side; each parse replaces its
  // content.
  pugi::xml_document doc;
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single |
                           pugi::parse_embed_pcdata | pugi::parse_fragment;
  // Parses in place, so the parsed bytes of buf are changed and the rows must be taken (rows.add
  // copies their text) before buf is cut or grows.
  auto parse = [&](std::size_t size) {
    const pugi::xml_parse_result result = doc.load_buffer_inplace(buf.data(), size, options);
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (!result) return false;
    for (pugi::xml_node row = doc.first_child(); row; row = row.next_sibling()) {
      if (is(row, "row")) rows.add(row);
    }
    return true;
  };
  // searched keeps each read from scanning again what was already searched, while still finding an
  // end tag cut across two reads.
  std::size_t searched = 0;  // the bytes of buf already searched for the end of sheetData
  while (true) {
    const std::size_t end = buf.find(dataEnd, searched);
    // Everything before the sheetData end tag is the last piece; its parse decides the answer.
    if (end != std::string::npos) return parse(end);
    searched = buf.size() >= dataEnd.size() ? buf.size() - dataEnd.size() + 1 : 0;
    const std::size_t last = buf.rfind(rowEnd);
    // A piece is cut only once the last complete row ends past half a read, so each parse covers
    // at least 512 KiB rather than a single row.
    if (last != std::string::npos && last + rowEnd.size() > kPiece / 2) {
      const std::size_t size = last + rowEnd.size();
      if (!parse(size)) return false;
      // The parsed rows are dropped and searched is moved back by as many bytes.
      buf.erase(0, size);
      searched = searched > size ? searched - size : 0;
    }
    // The part ended without a sheetData end tag, so the whole document must decide what is wrong.
    if (!more) return false;
    more = stream->readSome(buf, kPiece);
  }
}

void readXlsxSheet(const Zip& zip, const XlsxBook& book, const XlsxSheet& sheet,
                   SheetBuilder& out) {
  // Shared strings and styles are read whole before the sheet, since any cell may refer to them.
  XlsxContext ctx;
  ctx.strings = readSharedStrings(zip, book.sharedStringsPart);
  ctx.styles = readCellStyles(zip, book.stylesPart);
  ctx.system1904 = book.system1904;
  ctx.part = sheet.part;
  if (readXlsxSheetInPieces(zip, ctx, out)) return;
  // The whole document tells what is wrong, if anything is.
  out = SheetBuilder();
  // Rows from the failed piecewise reading are discarded above, so only this reading fills out.
  readXlsxSheetWhole(zip, ctx, out);
}

// ---------------------------------------------------------------------------------------
// .ods: the attributes are named with the prefixes every writer of the format uses.

constexpr std::string_view kOdsSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
// Upper bound on a repeat count, so a huge count in a file is cut to 2^31.
constexpr long long kMostRepeats = 1LL << 31;

// A missing attribute counts as 1; counts below 1 become 1.
long long repeatOf(const pugi::xml_node& node, const char* name) {
  const long long n = node.attribute(name).as_llong(1);
  return std::clamp(n, 1LL, kMostRepeats);
}

// The paragraph's own first text, then its later pieces: a text:s gives text:c spaces (1 to 1000),
// a tab or line break gives one space, and spans and other elements are read recursively.
void appendParagraph(const pugi::xml_node& node, std::string& out) {
  out += node.value();
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      out += c.value();
    } else if (is(c, "s")) {
      out.append(static_cast<std::size_t>(std::clamp(c.attribute("text:c").as_int(1), 1, 1000)),
                 ' ');
    } else if (is(c, "tab") || is(c, "line-break")) {
      out += ' ';
    } else if (c.type() == pugi::node_element && !is(c, "annotation") && !is(c, "note")) {
      appendParagraph(c, out);
    }
  }
}

// The cell's paragraphs and headings, joined by single spaces: two paragraphs "a" and "b" give "a
// b".
std::string paragraphsOf(const pugi::xml_node& cell) {
  std::string text;
  bool first = true;
  for (pugi::xml_node p = cell.first_child(); p; p = p.next_sibling()) {
    if (!is(p, "p") && !is(p, "h")) continue;
    if (!first) text += ' ';
    first = false;
    appendParagraph(p, text);
  }
  return text;
}

// The value attributes are used in preference to the displayed paragraphs, so a percentage cell
// with office:value "0.5" gives "0.5", not the shown "50%".
std::string odsCellText(const pugi::xml_node& cell) {
  const std::string_view type = cell.attribute("office:value-type").value();
  std::string text;
  // An error cell is shown as its displayed text, whatever its office value type.
  if (std::string_view(cell.attribute("calcext:value-type").value()) == "error") {
    text = paragraphsOf(cell);
  } else if (type == "float" || type == "percentage" || type == "currency") {
    const pugi::xml_attribute value = cell.attribute("office:value");
    // A number cell without office:value falls back to its displayed text.
    text = value ? numberText(value.value()) : paragraphsOf(cell);
  } else if (type == "date") {
    text = isoDateText(cell.attribute("office:date-value").value());
  } else if (type == "time") {
    text = durationText(cell.attribute("office:time-value").value());
  } else if (type == "boolean") {
    const std::string_view value = cell.attribute("office:boolean-value").value();
    text = value == "true" || value == "1" ? "TRUE" : "FALSE";
  } else if (const pugi::xml_attribute value = cell.attribute("office:string-value")) {
    text = value.value();
  } else {
    text = paragraphsOf(cell);
  }
  flatten(text);
  return text;
}

// rowNo counts the rows read so far and is shared across nested groups, so rows inside header rows
// or groups number on from those before them.
void readOdsRows(const pugi::xml_node& parent, long long& rowNo, SheetBuilder& out,
                 std::vector<std::pair<long long, std::string>>& cells) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (is(node, "table-row")) {
      // A run of equal rows goes to addRow as one entry with its count.
      const long long repeat = repeatOf(node, "table:number-rows-repeated");
      cells.clear();
      long long col = 0;
      for (pugi::xml_node cell = node.first_child(); cell; cell = cell.next_sibling()) {
        if (!is(cell, "table-cell") && !is(cell, "covered-table-cell")) continue;
        // Covered cells, hidden under a merged cell, still take up their columns.
        const long long n = repeatOf(cell, "table:number-columns-repeated");
        std::string text = odsCellText(cell);
        if (!text.empty()) {
          // A run of equal cells is spelled out up to the field limit; past it only its
          // last column counts, for the sheet's width.
          for (long long k = 1; k <= n; ++k) {
            if (col + k > kFieldCap) {
              // col + n is the run's last column: the run ends here, but the sheet's width still
              // counts the whole of it.
              cells.emplace_back(col + n, text);
              break;
            }
            cells.emplace_back(col + k, text);
          }
        }
        // Empty cells still advance the column: an empty cell repeated 3 times then "x" puts "x"
        // in column 4.
        col += n;
      }
      out.addRow(rowNo + 1, repeat, cells);
      rowNo += repeat;
    } else if (is(node, "table-header-rows") || is(node, "table-rows") ||
               is(node, "table-row-group")) {
      // Row groups are read recursively with the same counter and the same cells vector.
      readOdsRows(node, rowNo, out, cells);
    }
  }
}

// A missing manifest is not reported; any file entry carrying encryption data marks the whole
// workbook as encrypted.
void checkOdsNotEncrypted(const Zip& zip) {
  const std::string name = "META-INF/manifest.xml";
  std::optional<std::string> bytes = zip.read(name);
  if (!bytes) return;
  auto xml = parseXml(std::move(*bytes), name);
  for (pugi::xml_node e = child(xml->doc, "manifest").first_child(); e; e = e.next_sibling()) {
    if (is(e, "file-entry") && child(e, "encryption-data")) {
      fail(
          "it is protected by a password (an encrypted workbook). Save a copy without the "
          "password and open that.");
    }
  }
}

// ---------------------------------------------------------------------------------------

class Workbook {
 public:
  // An OpenDocument mimetype that is not a spreadsheet is refused; with no mimetype, a content.xml
  // without [Content_Types].xml also counts as .ods; everything else is read as .xlsx.
  explicit Workbook(const std::string& path) : zip_(path) {
    std::optional<std::string> type = zip_.read("mimetype");
    if (type && type->starts_with("application/vnd.oasis.opendocument.")) {
      if (!type->starts_with(kOdsSpreadsheetType)) {
        fail("it is an OpenDocument file but not a spreadsheet (" + *type + ").");
      }
      ods_ = true;
    } else if (!type && zip_.has("content.xml") && !zip_.has("[Content_Types].xml")) {
      ods_ = true;
    }
    if (ods_) {
      // Encryption is checked first, before content.xml is parsed.
      checkOdsNotEncrypted(zip_);
      content_ = readXml(zip_, "content.xml");
      const pugi::xml_node spreadsheet =
          child(child(child(content_->doc, "document-content"), "body"), "spreadsheet");
      if (!spreadsheet) {
        fail(
            "it is damaged or not an .xlsx or .ods workbook (its content is not a "
            "spreadsheet).");
      }
      // Tables are kept in document order; names_ follows the same order, so an index from find is
      // valid in text.
      for (pugi::xml_node t = spreadsheet.first_child(); t; t = t.next_sibling()) {
        if (!is(t, "table")) continue;
        tables_.push_back(t);
        names_.push_back(t.attribute("table:name").value());
      }
    } else {
      xlsx_ = readXlsxBook(zip_);
      for (const XlsxSheet& s : xlsx_.sheets) names_.push_back(s.name);
    }
    // Once construction succeeds there is at least one sheet, so index 0 always exists.
    if (names_.empty()) fail("it holds no worksheet.");
  }

  // The sheet names in workbook order.
  const std::vector<std::string>& names() const { return names_; }

  std::size_t find(const std::string& name) const {
    // An empty name picks the first sheet.
    if (name.empty()) return 0;
    SheetChoice found = findSheet(names_, name);
    if (!found.ok) fail(found.error);
    return found.index;
  }

  // index must come from find; rows are numbered from 1 in both formats.
  std::string text(std::size_t index) {
    SheetBuilder builder;
    if (ods_) {
      long long rowNo = 0;
      std::vector<std::pair<long long, std::string>> cells;
      readOdsRows(tables_[index], rowNo, builder, cells);
    } else {
      readXlsxSheet(zip_, xlsx_, xlsx_.sheets[index], builder);
    }
    return builder.text();
  }

 private:
  // Members are built in this order: the archive first, since everything else is read from it.
  Zip zip_;
  bool ods_ = false;
  XlsxBook xlsx_;
  // Owns the .ods content document; tables_ holds nodes that point into it and are valid only
  // while it exists.
  std::unique_ptr<XmlPart> content_;
  std::vector<pugi::xml_node> tables_;
  std::vector<std::string> names_;
};

// Reason given when reading runs out of memory anywhere in this file.
const char* const kNoMemory = "there is not enough memory to read it.";

}  // namespace

// Judged by the file name's ending only, ignoring case; the contents are not checked.
bool isSpreadsheetPath(std::string_view path) {
  return endsWithNoCase(path, ".xlsx") || endsWithNoCase(path, ".ods");
}

// An exact match wins; otherwise a match ignoring case is taken only when it is the only one. Two
// names equal ignoring case count as no match.
SheetChoice findSheet(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return {true, i, {}};
  }
  std::size_t found = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (equalNoCase(names[i], name)) {
      // A second case-insensitive match ends the search with nothing found.
      if (found != names.size()) {
        found = names.size();
        break;
      }
      found = i;
    }
  }
  if (found != names.size()) return {true, found, {}};
  // The error lists at most 10 sheet names, followed by ", ..." when there are more.
  constexpr std::size_t kMostShown = 10;
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kMostShown; ++i) {
    list += (i ? ", " : "") + quoted(names[i]);
  }
  if (names.size() > kMostShown) list += ", ...";
  return {false, 0, "it has no sheet named " + quoted(name) + " (its sheets: " + list + ")."};
}

// Opens the workbook only far enough to list its sheets; failures come back as text rather than
// exceptions.
SheetList listSheets(const std::string& path) {
  try {
    Workbook book(path);
    return {true, book.names(), {}};
  } catch (const Unreadable& u) {
    return {false, {}, u.why};
  } catch (const std::bad_alloc&) {
    return {false, {}, kNoMemory};
  }
}

// Opens the workbook afresh, picks the sheet (the first when sheetName is empty), and returns its
// rows as tab-separated lines ending in newlines.
SheetText readSheetAsTabText(const std::string& path, const std::string& sheetName) {
  try {
    Workbook book(path);
    return {true, book.text(book.find(sheetName)), {}};
  } catch (const Unreadable& u) {
    return {false, {}, u.why};
  } catch (const std::bad_alloc&) {
    return {false, {}, kNoMemory};
  }
}

}  // namespace tabrix
