// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace scorva {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<double> parseNumber(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return std::nullopt;
  // from_chars refuses a leading '+' and accepts "inf"/"nan": check the form first.
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  std::size_t digits = 0, points = 0, j = i;
  for (; j < s.size(); ++j) {
    if (s[j] >= '0' && s[j] <= '9')
      ++digits;
    else if (s[j] == '.')
      ++points;
    else
      break;
  }
  if (digits == 0 || points > 1) return std::nullopt;
  if (j < s.size()) {
    if (s[j] != 'e' && s[j] != 'E') return std::nullopt;
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k == s.size()) return std::nullopt;
    for (; k < s.size(); ++k)
      if (s[k] < '0' || s[k] > '9') return std::nullopt;
  }
  std::string body(s.substr(i));
  if (!body.empty() && body[0] == '.') body.insert(body.begin(), '0');
  double v = 0;
  auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || p != body.data() + body.size() || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

std::optional<long> parseInteger(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return std::nullopt;
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

namespace {

constexpr double kPower[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr std::uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr std::uint64_t kZeros = 0x3030303030303030;  // '0' in every byte

// The eight decimal digits of n (below 10^8) as numbers 0 to 9, a byte each, the first in
// the lowest byte: the halves, quarters and eighths split by multiplications in lanes.
inline __attribute__((always_inline)) std::uint64_t eightDigits(std::uint32_t n) {
  const std::uint64_t x = n / 10000 | static_cast<std::uint64_t>(n % 10000) << 32;
  const std::uint64_t hundreds = (x * 10486) >> 20 & 0x0000007F0000007F;
  const std::uint64_t y = (x - hundreds * 100) << 16 | hundreds;
  const std::uint64_t tens = (y * 103) >> 10 & 0x000F000F000F000F;
  return (y - tens * 10) << 8 | tens;
}

// "00" to "99", two characters each.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// "000" to "999", each in four bytes.
constexpr auto kTriples = [] {
  std::array<char, 4000> t{};
  for (int k = 0; k < 1000; ++k) {
    t[static_cast<std::size_t>(4 * k)] = static_cast<char>('0' + k / 100);
    t[static_cast<std::size_t>(4 * k + 1)] = static_cast<char>('0' + k / 10 % 10);
    t[static_cast<std::size_t>(4 * k + 2)] = static_cast<char>('0' + k % 10);
  }
  return t;
}();

// The fixed text of v with D decimals, when a product with a power of ten decides it:
// |v| x 10^D below 2^40 is within 2^-13 of the exact product, so a fraction more than
// 1/1000 away from one half rounds as the exact decimal value does. Made for integer
// parts below 10^8; not for a value that is not finite.
template <int D>
struct Fast {
  std::uint32_t integer = 0, fraction = 0;
  std::uint64_t whole = 0;  // an integer part from 100 on: its digits, the first lowest
  int skip = 0;             // and its leading zeros left out
  bool minus = false;
  int length = 0;

  // False for the values this leaves to the exact conversion.
  bool make(double v) {
    constexpr double kLimit = std::min(99999999.0 * kPower[D], 1099511627776.0);
    const double scaled = std::abs(v) * kPower[D];
    if (!(scaled < kLimit)) return false;
    const auto floor = static_cast<std::int64_t>(scaled);  // exact
    const double rest = scaled - static_cast<double>(floor);
    if (std::abs(rest - 0.5) <= 1e-3) return false;
    const auto q = static_cast<std::uint64_t>(floor) + (rest > 0.5 ? 1 : 0);
    integer = static_cast<std::uint32_t>(q / kTens[D]);
    fraction = static_cast<std::uint32_t>(q - std::uint64_t{integer} * kTens[D]);
    int digits = 1 + (integer >= 10 ? 1 : 0);
    if (integer >= 100) {
      const std::uint64_t d = eightDigits(integer);
      skip = std::countr_zero(d) / 8;
      whole = (d | kZeros) >> (8 * skip);
      digits = 8 - skip;
    }
    // The sign bit, kept for a value that does not round to zero (made without a branch:
    // half the values of a column of z-scores are negative).
    minus = static_cast<bool>((std::bit_cast<std::uint64_t>(v) >> 63) & (q != 0 ? 1u : 0u));
    length = (minus ? 1 : 0) + digits + (D > 0 ? D + 1 : 0);
    return true;
  }
  // Writes the text at `to`, and up to 18 bytes of anything after it.
  void write(char* to) const {
    *to = '-';
    char* p = to + (minus ? 1 : 0);
    if (integer < 100) {
      std::memcpy(p, kPairs + 2 * integer + (integer < 10 ? 1 : 0), 2);
      p += integer < 10 ? 1 : 2;
    } else {
      std::memcpy(p, &whole, 8);
      p += 8 - skip;
    }
    if constexpr (D > 0) {
      *p++ = '.';
      if constexpr (D == 1) {
        *p = static_cast<char>('0' + fraction);
      } else if constexpr (D == 2) {
        std::memcpy(p, kPairs + 2 * fraction, 2);
      } else if constexpr (D == 3) {
        std::memcpy(p, kTriples.data() + 4 * fraction, 4);
      } else if constexpr (D == 4) {
        std::memcpy(p, kPairs + 2 * (fraction / 100), 2);
        std::memcpy(p + 2, kPairs + 2 * (fraction % 100), 2);
      } else {
        const std::uint64_t f = (eightDigits(fraction) | kZeros) >> (8 * (8 - D));
        std::memcpy(p, &f, 8);
      }
    }
  }
};

// Writes the fast text of v at `to` (room for 18 bytes past it); returns its end, or
// nullptr for a value left to the exact conversion.
template <int D>
char* putFast(char* to, double v) {
  Fast<D> f;
  if (!f.make(v)) return nullptr;
  f.write(to);
  return to + f.length;
}

// The same as a cell: the blanks are laid first (16 bytes of them), then the number is
// written over their end, or whole from the second byte when it is longer than the cell.
template <int D>
char* putFastCell(char* to, double v, int width) {
  Fast<D> f;
  if (!f.make(v)) return nullptr;
  std::memcpy(to, "                ", 16);
  char* const end = to + 1 + (f.length > width ? f.length : width);
  f.write(end - f.length);
  return end;
}

// Cells of n values `stride` apart, with D decimals.
template <int D>
char* cellsOf(char* to, const double* v, std::size_t stride, int n, int width,
              std::string_view missing) {
  for (int k = 0; k < n; ++k, v += stride) {
    const double x = *v;
    if (!std::isfinite(x)) {
      to = putCell(to, missing, width);
      continue;
    }
    if (width <= kFastCellWidth)
      if (char* end = putFastCell<D>(to, x, width)) {
        to = end;
        continue;
      }
    to = putFixedCell(to, x, D, width);
  }
  return to;
}

// Fields ",text" of n values side by side, with D decimals.
template <int D>
char* fieldsOf(char* to, const double* v, int n, std::string_view missing) {
  for (int k = 0; k < n; ++k) {
    const double x = v[k];
    *to++ = ',';
    if (!std::isfinite(x)) {
      std::memcpy(to, missing.data(), missing.size());
      to += missing.size();
      continue;
    }
    if (char* end = putFast<D>(to, x)) {
      to = end;
      continue;
    }
    to = putFixed(to, x, D);
  }
  return to;
}

char* putFastAny(char* to, double v, int decimals) {
  switch (decimals) {
    case 0:
      return putFast<0>(to, v);
    case 1:
      return putFast<1>(to, v);
    case 2:
      return putFast<2>(to, v);
    case 3:
      return putFast<3>(to, v);
    case 4:
      return putFast<4>(to, v);
    case 5:
      return putFast<5>(to, v);
    case 6:
      return putFast<6>(to, v);
    default:
      return nullptr;
  }
}

char* putFastCellAny(char* to, double v, int decimals, int width) {
  switch (decimals) {
    case 0:
      return putFastCell<0>(to, v, width);
    case 1:
      return putFastCell<1>(to, v, width);
    case 2:
      return putFastCell<2>(to, v, width);
    case 3:
      return putFastCell<3>(to, v, width);
    case 4:
      return putFastCell<4>(to, v, width);
    case 5:
      return putFastCell<5>(to, v, width);
    case 6:
      return putFastCell<6>(to, v, width);
    default:
      return nullptr;
  }
}

}  // namespace

void appendFixed(std::string& out, double v, int decimals) {
  char buf[kFixedRoom];
  out.append(buf, putFixed(buf, v, decimals));
}

char* putFixed(char* to, double v, int decimals) {
  if (!std::isfinite(v)) {
    *to = '.';
    return to + 1;
  }
  if (char* end = putFastAny(to, v, decimals)) return end;
  char buf[kFixedRoom];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string_view t = ec == std::errc() ? std::string_view(buf, static_cast<std::size_t>(p - buf))
                                         : std::string_view(".");
  if (t.front() == '-' && t.find_first_not_of("-0.") == std::string_view::npos) t.remove_prefix(1);
  std::memcpy(to, t.data(), t.size());
  return to + t.size();
}

std::string fixed(double v, int decimals) {
  std::string s;
  appendFixed(s, v, decimals);
  return s;
}

void appendCell(std::string& out, std::string_view text, int width) {
  out += ' ';
  if (static_cast<int>(text.size()) < width)
    out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  out += text;
}

char* putCell(char* to, std::string_view text, int width) {
  *to++ = ' ';
  for (int k = static_cast<int>(text.size()); k < width; ++k) *to++ = ' ';
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

char* putFixedCell(char* to, double v, int decimals, int width) {
  if (width <= kFastCellWidth && std::isfinite(v))
    if (char* end = putFastCellAny(to, v, decimals, width)) return end;
  char text[kFixedRoom];
  const char* e = putFixed(text, v, decimals);
  return putCell(to, std::string_view(text, static_cast<std::size_t>(e - text)), width);
}

char* putFixedCells(char* to, const double* values, std::size_t stride, int n, int decimals,
                    int width, std::string_view missing) {
  switch (decimals) {
    case 0:
      return cellsOf<0>(to, values, stride, n, width, missing);
    case 1:
      return cellsOf<1>(to, values, stride, n, width, missing);
    case 2:
      return cellsOf<2>(to, values, stride, n, width, missing);
    case 3:
      return cellsOf<3>(to, values, stride, n, width, missing);
    case 4:
      return cellsOf<4>(to, values, stride, n, width, missing);
    case 5:
      return cellsOf<5>(to, values, stride, n, width, missing);
    case 6:
      return cellsOf<6>(to, values, stride, n, width, missing);
    default:
      break;
  }
  for (int k = 0; k < n; ++k, values += stride)
    to = std::isfinite(*values) ? putFixedCell(to, *values, decimals, width)
                                : putCell(to, missing, width);
  return to;
}

char* putFixedFields(char* to, const double* values, int n, int decimals,
                     std::string_view missing) {
  switch (decimals) {
    case 0:
      return fieldsOf<0>(to, values, n, missing);
    case 1:
      return fieldsOf<1>(to, values, n, missing);
    case 2:
      return fieldsOf<2>(to, values, n, missing);
    case 3:
      return fieldsOf<3>(to, values, n, missing);
    case 4:
      return fieldsOf<4>(to, values, n, missing);
    case 5:
      return fieldsOf<5>(to, values, n, missing);
    case 6:
      return fieldsOf<6>(to, values, n, missing);
    default:
      break;
  }
  for (int k = 0; k < n; ++k) {
    *to++ = ',';
    if (std::isfinite(values[k])) {
      to = putFixed(to, values[k], decimals);
    } else {
      std::memcpy(to, missing.data(), missing.size());
      to += missing.size();
    }
  }
  return to;
}

void appendFixedCell(std::string& out, double v, int decimals, int width) {
  char cell[kFixedRoom + 64];
  if (width > 60) {
    std::string text;
    appendFixed(text, v, decimals);
    appendCell(out, text, width);
    return;
  }
  out.append(cell, putFixedCell(cell, v, decimals, width));
}

}  // namespace scorva
