// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/CellText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "data/formats/WorkbookError.h"

namespace tabrix::workbook {

void flatten(std::string& text) {
  for (char& c : text) {
    // A CR LF pair becomes two blanks, not one: each character is replaced where it stands, so the
    // length never changes.
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
}

std::optional<double> readDouble(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so one plus is dropped here and "+2.5"
  // reads as 2.5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Trailing text fails the read instead of being ignored: "3 kg" gives nothing, while " 3 " gives
  // 3.
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::string shortestText(double v) {
  char buf[64];
  // to_chars with no format gives the shortest text that reads back exactly, choosing fixed or
  // scientific by length: 1000.0 gives "1000" and 0.00001 gives "1e-05". If the call fails, the
  // result is empty.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// A number as written in the file, in its shortest form; other text as it is.
std::string numberText(std::string_view written) {
  // Only text that readDouble fully accepts is rewritten: "1.50" becomes "1.5", " 007 " becomes
  // "7", and "n/a" stays as it is.
  if (auto v = readDouble(written)) return shortestText(*v);
  return std::string(written);
}

void appendPadded(std::string& out, long long value, int width) {
  const std::string digits = std::to_string(value);
  // Pads with leading zeros up to width but never cuts: 7 at width 2 gives "07", and 123 gives
  // "123".
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// The civil date of a count of days since 1970-01-01.
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  // Shifts the count so years start on March 1 and splits it into 400-year eras of 146097 days.
  // With the leap day last in each year, the month lengths follow a fixed pattern and the month
  // can be found arithmetically.
  z += 719468;
  // Rounds the era toward minus infinity, so counts before the era's start still give a day within
  // it from 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the shifted year that began the March before, so their civil
  // year is one more.
  if (m <= 2) ++y;
}

// No field wraps: hours past 23 are written as they are, which ElapsedTime needs.
std::string clockText(long long hours, long long minutes, long long seconds) {
  std::string out;
  appendPadded(out, hours, 2);
  out += ':';
  appendPadded(out, minutes, 2);
  out += ':';
  appendPadded(out, seconds, 2);
  return out;
}

constexpr double kLastSerialDay = 2958465;  // 9999-12-31 in the 1900 date system

// The text of an .xlsx serial day number under a date or time style. The 1900 date system
// counts from 1900-01-01 as day 1 and keeps the day 1900-02-29 that never was (day 60),
// as the programs that write it do; the 1904 system counts from 1904-01-01 as day 0.
std::string serialText(double serial, NumberStyle style, bool system1904) {
  // The negated test also sends NaN here. Values below 0, or past the last day plus one, are shown
  // as plain numbers.
  if (!(serial >= 0 && serial <= kLastSerialDay + 1)) return shortestText(serial);
  // Rounding to whole seconds before splitting into days and seconds: serial 0.5 gives 43200
  // seconds, which is day 0 at 12:00:00.
  const long long total = std::llround(serial * 86400.0);
  const long long days = total / 86400;
  const long long secs = total % 86400;
  if (style == NumberStyle::Time) return clockText(secs / 3600, secs / 60 % 60, secs % 60);
  // Elapsed time counts hours over the whole span: serial 1.5 is 129600 seconds, shown as
  // "36:00:00", where Time shows "12:00:00".
  if (style == NumberStyle::ElapsedTime) return clockText(total / 3600, secs / 60 % 60, secs % 60);
  std::string out;
  long long y = 0;
  unsigned m = 0, d = 0;
  constexpr long long kDays1970From1899_12_30 = 25569;
  constexpr long long kDays1970From1904_01_01 = 24107;
  if (system1904) {
    // Day 0 of the 1904 system is 24107 days before 1970-01-01, so it maps to 1904-01-01.
    civilFromDays(days - kDays1970From1904_01_01, y, m, d);
  } else if (days == 0) {
    // Day 0 of the 1900 system is written as the day before January 1, "1900-01-00".
    y = 1900, m = 1, d = 0;
  } else if (days == 60) {
    // civilFromDays cannot produce a day that never was, so day 60 is written here.
    y = 1900, m = 2, d = 29;
  } else {
    // From day 61 on, day n is n days after 1899-12-30, so day 61 is 1900-03-01.
    civilFromDays(days - kDays1970From1899_12_30 - (days < 60 ? 1 : 0), y, m, d);
  }
  appendPadded(out, y, 4);
  out += '-';
  appendPadded(out, m, 2);
  out += '-';
  appendPadded(out, d, 2);
  // A date style still shows the time when the serial has one: 61.25 under Date gives "1900-03-01
  // 06:00:00". DateTime always shows the time, even at midnight.
  if (style == NumberStyle::DateTime || secs != 0) {
    out += ' ';
    out += clockText(secs / 3600, secs / 60 % 60, secs % 60);
  }
  return out;
}

// An ISO 8601 date or date and time ("2024-03-15T10:30:00") as the sheet's text shows it:
// a blank for the T, no time at midnight.
std::string isoDateText(std::string_view written) {
  std::string out(written);
  const std::size_t t = out.find('T');
  if (t != std::string::npos) {
    const std::string_view time = std::string_view(out).substr(t + 1);
    // Only these two exact midnight forms are dropped. "00:00:00.000" or a zone suffix keeps the
    // time, with the T made a blank.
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
  std::string_view s = written;
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  // A leading "P" is accepted with or without a "T" after it; any other start returns the input
  // unchanged.
  if (s.substr(0, 2) != "PT") {
    if (s.substr(0, 1) != "P") return std::string(written);
  }
  double days = 0, hours = 0, minutes = 0, seconds = 0;
  bool inTime = false;
  // Drops only the P. A following T is consumed in the loop, where it switches to time units.
  s.remove_prefix(1);
  while (!s.empty()) {
    if (s.front() == 'T') {
      inTime = true;
      s.remove_prefix(1);
      continue;
    }
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= '0' && s[n] <= '9') || s[n] == '.')) ++n;
    // A unit letter must follow the digits: "PT5", or a letter where digits should be, returns the
    // input unchanged.
    if (n == 0 || n == s.size()) return std::string(written);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + n, v);
    if (ec != std::errc() || ptr != s.data() + n) return std::string(written);
    const char unit = s[n];
    // M means minutes only after T, so "P1M" returns the input unchanged, as does any unit not
    // listed. A repeated unit overwrites the earlier value.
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
  // Days carry into hours and fractions into the rounding: "P1DT2H" is 93600 seconds, "26:00:00".
  // "P" alone gives "00:00:00", and "-PT1H30M" gives "-01:30:00".
  const long long total = std::llround(((days * 24 + hours) * 60 + minutes) * 60 + seconds);
  return (negative ? "-" : "") + clockText(total / 3600, total / 60 % 60, total % 60);
}

// What an .xlsx number format shows: the first section of its code, without quoted text,
// escaped and padding characters and bracketed colours or conditions.
NumberStyle styleOfFormatCode(std::string_view code) {
  bool date = false, time = false, elapsed = false, month = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // Letters are compared lower-cased, so "YYYY" counts as "yyyy". Only the first section, up to
    // the first semicolon, decides.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (c == ';') break;
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      // An unclosed quote ends the scan; what was seen before it still decides.
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      // Skips the one character each of these takes, so the d in "\d" marks no date.
      ++i;
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      // A bracket holding one letter h, m or s repeated ("[h]", "[mm]") marks an elapsed count.
      // Any other bracket, such as a colour or a condition, is skipped whole.
      if (!inside.empty() &&
          std::string_view("hHmMsS").find(inside.front()) != std::string_view::npos &&
          inside.find_first_not_of(inside.front()) == std::string_view::npos) {
        elapsed = time = true;
      }
      i = close;
    } else if (c == 'a' &&
               (equalNoCase(code.substr(i, 5), "am/pm") || equalNoCase(code.substr(i, 3), "a/p"))) {
      time = true;
      i += equalNoCase(code.substr(i, 5), "am/pm") ? 4 : 2;
    } else if (c == 'y' || c == 'd') {
      date = true;
    } else if (c == 'h' || c == 's') {
      time = true;
    } else if (c == 'm') {
      // An m counts as a month only when nothing marks a time: "mm/yy" is Date, "h:mm" is Time,
      // and "mm" alone is Date.
      month = true;
    }
  }
  // A date letter with time letters gives DateTime ("yyyy-mm-dd hh:mm"). "[h]:mm:ss" gives
  // ElapsedTime, and "General" matches no letter and gives Number.
  if (date || (month && !time)) return time ? NumberStyle::DateTime : NumberStyle::Date;
  if (time) return elapsed ? NumberStyle::ElapsedTime : NumberStyle::Time;
  return NumberStyle::Number;
}

NumberStyle styleOfBuiltInFormat(long id) {
  // Any id outside the ranges and values listed here gives Number.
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

namespace {

bool hexUnitAt(const std::string& text, std::size_t p, unsigned& unit) {
  // An escape is exactly seven characters: "_x", four hex digits of either case, then "_". A
  // capital X, or fewer digits, does not match.
  if (p + 7 > text.size() || text[p] != '_' || text[p + 1] != 'x' || text[p + 6] != '_') {
    return false;
  }
  unit = 0;
  for (std::size_t k = p + 2; k < p + 6; ++k) {
    const char c = text[k];
    unsigned d = 0;
    if (c >= '0' && c <= '9') {
      d = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      d = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    unit = unit * 16 + d;
  }
  return true;
}

// Writes one to four UTF-8 bytes by code point range. decodeEscapes passes at most U+10FFFF, the
// highest a surrogate pair gives.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void decodeEscapes(std::string& text) {
  // Text without "_x" is left as it is, with no copy.
  if (text.find("_x") == std::string::npos) return;
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned unit = 0;
    if (!hexUnitAt(text, i, unit)) {
      // Bytes that start no escape are copied one at a time, so UTF-8 already in the text passes
      // through.
      out += text[i++];
      continue;
    }
    char32_t c = unit;
    std::size_t length = 7;
    unsigned low = 0;
    // A high surrogate joins the escape right after it when that one is a low surrogate:
    // "_xD83D__xDE00_" is U+1F600, with 14 characters read.
    if (unit >= 0xD800 && unit <= 0xDBFF && hexUnitAt(text, i + 7, low) && low >= 0xDC00 &&
        low <= 0xDFFF) {
      c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      length = 14;
    } else if ((unit >= 0xD800 && unit <= 0xDFFF) || unit == 0) {
      c = kReplacement;
    }
    appendUtf8(out, c);
    // Decoded output is never scanned again, so "_x005F_x0041_" gives "_x0041_" and not "A".
    i += length;
  }
  text = std::move(out);
}

}  // namespace tabrix::workbook
