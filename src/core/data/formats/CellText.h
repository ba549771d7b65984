// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cell's value as the text of a sheet's tab-delimited export shows it: numbers in their
// shortest form, dates and times as ISO 8601 text, never a tab or line break.
#include <optional>
#include <string>
#include <string_view>

namespace tabrix::workbook {

// A cell's text never splits a field or a line: each tab or line break becomes a blank.
void flatten(std::string& text);

// Decodes the _xHHHH_ escapes of .xlsx strings in place: each stands for the UTF-16 code
// unit HHHH (two of them for a character past U+FFFF), so "_x005F_" is an underscore and
// "a_x0001_b" holds U+0001. A lone surrogate or U+0000 becomes U+FFFD.
void decodeEscapes(std::string& text);

// A number written as text (blanks and a plus sign around it allowed), or nothing.
std::optional<double> readDouble(std::string_view text);
// The shortest text that reads back as the same double ("4.5", "1e-05").
std::string shortestText(double v);
// A number as written in the file, in its shortest form; other text as it is.
std::string numberText(std::string_view written);

enum class NumberStyle { Number, Date, DateTime, Time, ElapsedTime };

// The text of an .xlsx serial day number under a date or time style.
std::string serialText(double serial, NumberStyle style, bool system1904);
// An ISO 8601 date or date and time ("2024-03-15T10:30:00") as the sheet's text shows it:
// a blank for the T, no time at midnight.
std::string isoDateText(std::string_view written);
// An ISO 8601 duration of hours, minutes and seconds ("PT10H30M00S") as HH:MM:SS.
std::string durationText(std::string_view written);
// What an .xlsx number format shows, by its format code.
NumberStyle styleOfFormatCode(std::string_view code);
// What an .xlsx built-in number format shows, by its number.
NumberStyle styleOfBuiltInFormat(long id);

}  // namespace tabrix::workbook
