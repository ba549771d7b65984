// SPDX-License-Identifier: GPL-3.0-or-later
// Number reading and writing without the locale, and the fixed-width cells of the report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scorva {

std::string_view trim(std::string_view s);

// Whole text (blanks around allowed) as a decimal number: sign, digits with at most one
// point, optional exponent. Anything else gives nothing.
std::optional<double> parseNumber(std::string_view text);

// Whole text (blanks around allowed) as an integer with optional minus sign.
std::optional<long> parseInteger(std::string_view text);

// Appends v with the given decimals; a value that is not finite appends ".".
// A value that rounds to zero never shows a minus sign.
void appendFixed(std::string& out, double v, int decimals);
std::string fixed(double v, int decimals);

// The most a fixed text takes (a longer one is written as ".").
inline constexpr int kFixedRoom = 64;
// Writes what appendFixed appends at `to` (room for kFixedRoom bytes); returns its end.
char* putFixed(char* to, double v, int decimals);

// Appends text right-aligned in width columns (whole when longer), preceded by one blank.
void appendCell(std::string& out, std::string_view text, int width);
void appendFixedCell(std::string& out, double v, int decimals, int width);
// The same written at `to`; return the end. putCell needs room for the cell, putFixedCell
// for 1 + max(width, kFixedRoom) bytes and at least 16. Cells up to kFastCellWidth wide
// are made fastest.
inline constexpr int kFastCellWidth = 15;
char* putCell(char* to, std::string_view text, int width);
char* putFixedCell(char* to, double v, int decimals, int width);
// The cells of n values `stride` apart (a value that is not finite as `missing`), each with
// the room putFixedCell and putCell need.
char* putFixedCells(char* to, const double* values, std::size_t stride, int n, int decimals,
                    int width, std::string_view missing);
// For each of n values side by side a comma and its fixed text (`missing` for a value that
// is not finite), each with room for kFixedRoom + 1 bytes and the missing text.
char* putFixedFields(char* to, const double* values, int n, int decimals, std::string_view missing);

}  // namespace scorva
