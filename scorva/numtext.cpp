#include "numtext.hpp"

#include <charconv>
#include <cmath>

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

void appendFixed(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) {
    out += '.';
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
  for (int i = static_cast<int>(text.size()); i < width; ++i) out += ' ';
  out += text;
}

void appendFixedCell(std::string& out, double v, int decimals, int width) {
  std::string tmp;
  appendFixed(tmp, v, decimals);
  appendCell(out, tmp, width);
}

}  // namespace scorva
