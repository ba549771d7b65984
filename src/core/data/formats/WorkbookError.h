// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reason a workbook cannot be read, and the little text helpers its readers share.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace tabrix::workbook {

// Thrown inside the workbook readers only, where every path out of a reading step would
// otherwise have to carry it; the reading functions of Workbook.h turn it into their
// failure. The reason is the end of a sentence about the file: "it is damaged (...)."
struct Unreadable {
  std::string why;
};

[[noreturn]] inline void fail(std::string why) {
  throw Unreadable{std::move(why)};
}

inline std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

inline char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

}  // namespace tabrix::workbook
