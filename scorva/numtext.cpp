// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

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

// The fixed text of v when a product with a power of ten decides it: |v| x 10^decimals
// below 2^40 is then within 2^-13 of the exact product, so a fraction more than 1/1000
// away from one half rounds as the exact decimal value does. The text is written to end
// at `end` (room for 32 characters before it); returns its first character, or nullptr
// for the rest.
char* fixedFast(char* end, double v, int decimals) {
  static constexpr double kPower[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  if (decimals < 0 || decimals > 6) return nullptr;
  const double scaled = std::abs(v) * kPower[decimals];
  if (!(scaled < 1099511627776.0)) return nullptr;
  const std::uint64_t whole = static_cast<std::uint64_t>(scaled);  // its floor; exact
  const double fraction = scaled - static_cast<double>(whole);
  if (std::abs(fraction - 0.5) <= 1e-3) return nullptr;
  const std::uint64_t q = whole + (fraction > 0.5 ? 1 : 0);
  char* p = end;
  std::uint64_t rest = q;
  for (int d = 0; d < decimals; ++d) {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest);
  if (v < 0 && q != 0) *--p = '-';
  return p;
}

}  // namespace

void appendFixed(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) {
    out += '.';
    return;
  }
  char fast[32];
  if (const char* p = fixedFast(fast + sizeof fast, v, decimals)) {
    out.append(p, static_cast<std::size_t>(fast + sizeof fast - p));
    return;
  }
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) {
    out += '.';
    return;
  }
  std::string_view t(buf, static_cast<std::size_t>(p - buf));
  if (t.front() == '-' && t.find_first_not_of("-0.") == std::string_view::npos) t.remove_prefix(1);
  out += t;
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

void appendFixedCell(std::string& out, double v, int decimals, int width) {
  // The blank, the padding and the number made in one piece when they fit.
  char buf[64];
  char* const end = buf + sizeof buf;
  char* p = std::isfinite(v) && width < 24 ? fixedFast(end, v, decimals) : nullptr;
  if (!p) {
    std::string text;
    appendFixed(text, v, decimals);
    appendCell(out, text, width);
    return;
  }
  while (end - p < width) *--p = ' ';
  *--p = ' ';
  out.append(p, static_cast<std::size_t>(end - p));
}

}  // namespace scorva
