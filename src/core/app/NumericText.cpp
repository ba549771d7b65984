// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NumericText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tabrix {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

namespace {

// Whether a number's form whose value a double cannot hold lies below the smallest step
// (0.000...1, 1e-400) rather than beyond the largest (1e400): where its first significant
// digit stands.
bool belowSmallestStep(std::string_view body) {
  long long exponent = 0;
  const std::size_t e = body.find_first_of("eE");
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    const bool negative = i < body.size() && body[i] == '-';
    if (i < body.size() && (body[i] == '-' || body[i] == '+')) ++i;
    for (; i < body.size() && exponent < 100000000; ++i) exponent = exponent * 10 + (body[i] - '0');
    if (negative) exponent = -exponent;
  }
  const std::string_view mantissa = body.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;  // zero digits only: not out of range
  const long long place = first < point ? static_cast<long long>(point - first) - 1
                                        : -static_cast<long long>(first - point);
  return place + exponent < 0;
}

// The reading both public readers share; `beyond` tells a value a double cannot hold.
std::optional<double> readNumber(std::string_view text, bool& beyond) {
  beyond = false;
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string_view t = text.substr(b, e - b);
  // Check the grammar first, so that from_chars never accepts a form people do not write
  // (inf, nan, hexadecimal).
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (isDigit(t[i])) {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < t.size() && isDigit(t[j])) {
      ++j;
      ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
    i = j;
  }
  if (i != t.size()) return std::nullopt;
  // from_chars takes no leading '+'; the sign is applied here.
  std::string_view body = t.substr(mantissaStart);
  double value = 0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value untouched here: the limit it passes.
    beyond = true;
    value = belowSmallestStep(body) ? 0.0 : HUGE_VAL;
  } else if (ec != std::errc() || ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<double> numericValue(std::string_view text) {
  bool beyond = false;
  const auto value = readNumber(text, beyond);
  if (beyond) return std::nullopt;
  return value;
}

std::optional<double> numericValueOrLimit(std::string_view text) {
  bool beyond = false;
  return readNumber(text, beyond);
}

double roundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-even unless a
  // caller changed it; do it explicitly instead.
  double fl = std::floor(value);
  double diff = value - fl;
  if (diff > 0.5) return fl + 1;
  if (diff < 0.5) return fl;
  return std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
}

std::optional<std::int16_t> toInt16HalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = roundHalfEven(value);
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::optional<std::int16_t> textToInt16(std::string_view text) {
  auto v = numericValue(text);
  if (!v) return std::nullopt;
  return toInt16HalfEven(*v);
}

std::string decimalText(long long value) {
  char buf[24];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;  // 24 characters hold every long long
  return std::string(buf, ptr);
}

}  // namespace tabrix
