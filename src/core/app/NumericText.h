// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reader of numbers typed by people or found in files: blanks around, an
// optional sign, digits with at most one decimal point (at least one digit), an optional
// exponent. Nothing depends on the user's locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabrix {

// The value of a numeric text, or nothing when the text is not numeric (the empty text,
// a lone sign or point, thousands separators, hexadecimal forms, a magnitude a double
// cannot hold are not numeric).
std::optional<double> numericValue(std::string_view text);

// The same reading, but a number's form whose magnitude a double cannot hold reads as the
// limit it passes (1e400 as infinity, 1e-400 as zero), for readers that must tell such a
// text from one that is no number at all (a data file's field out of range).
std::optional<double> numericValueOrLimit(std::string_view text);

inline bool isNumeric(std::string_view text) {
  return numericValue(text).has_value();
}

// Rounds to the nearest integer, a half going to the even neighbour (2.5 -> 2, -2.5 -> -2).
double roundHalfEven(double value);

// Half-to-even rounding into 16 bits; nothing when the rounded value lies outside
// -32768..32767 (or is not finite).
std::optional<std::int16_t> toInt16HalfEven(double value);

// The integer conversion of a text: numeric, rounded half to even, within 16 bits.
std::optional<std::int16_t> textToInt16(std::string_view text);

// Plain decimal text of an integer: minus sign for negatives, no blanks ("0" for 0).
std::string decimalText(long long value);

}  // namespace tabrix
