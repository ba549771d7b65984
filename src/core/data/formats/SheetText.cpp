// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/SheetText.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/NumericText.h"
#include "app/Translate.h"
#include "data/formats/WorkbookError.h"

namespace tabrix::workbook {

namespace {

// Only this many unsaved-formula positions are kept for the message; unsavedCount_ still counts
// all of them.
constexpr std::size_t kUnsavedShown = 5;

// Memory the machine can still give a process: MemAvailable from /proc/meminfo, else the
// free physical pages; nothing when neither can be read.
std::optional<double> availableMemory() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      // Skips the 13 characters of "MemAvailable:"; the number that follows is in kB.
      std::istringstream fields(line.substr(13));
      double kb = 0;
      if (fields >> kb) return kb * 1024;
    }
  }
  // Used when /proc/meminfo is missing or has no MemAvailable line.
  const long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) return double(pages) * double(size);
  return std::nullopt;
}

// "3.4 GB", "250 MB" (powers of 1000, as file managers show sizes).
std::string sizeText(double bytes) {
  const char* units[] = {"bytes", "kB", "MB", "GB", "TB"};
  int u = 0;
  // Divides by 1000 up to TB: 3400000000 becomes 3.4 and prints "3.4 GB"; 250000000 gives "250
  // MB", because values of 10 or more and plain byte counts have no decimal.
  while (bytes >= 1000 && u < 4) {
    bytes /= 1000;
    ++u;
  }
  char text[32];
  std::snprintf(text, sizeof text, u == 0 || bytes >= 10 ? "%.0f %s" : "%.1f %s", bytes, units[u]);
  return text;
}

std::string countText(double n) {
  // Counts below 9e18 fit a long long and are printed exactly; larger ones are shown in sizeText's
  // units.
  return n < 9e18 ? decimalText(static_cast<long long>(n)) : sizeText(n);
}

}  // namespace

std::string columnName(long long col) {
  std::string name;
  // Bijective base 26: for 28, (27 % 26) gives 'B' and 27 / 26 = 1 gives 'A', so the result is
  // "AB". A column of 0 or less gives an empty name.
  for (; col > 0; col = (col - 1) / 26) name.insert(name.begin(), char('A' + (col - 1) % 26));
  return name;
}

std::string cellName(long long row, long long col) {
  return columnName(col) + decimalText(row);
}

void tooLong(const std::string& sheet, long long row, long long col) {
  fail(fillIn(
      translate("Data",
                "its sheet %1 holds in cell %2 a text of more than %3 characters, "
                "longer than any rating or name can be."),
      {quoted(sheet), cellName(row, col), decimalText(static_cast<long long>(kMostCellBytes))}));
}

void SheetBuilder::addRow(long long row, long long repeat,
                          std::vector<std::pair<long long, std::string>>& cells) {
  // The sort runs only when needed, and it is stable so that a column given twice keeps the
  // reader's first value at the top.
  if (!std::is_sorted(cells.begin(), cells.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; })) {
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  long long last = 0;
  long long values = 0;
  for (const auto& [col, text] : cells) {
    if (text.empty()) continue;
    // Every overlong cell is refused, even one past the line or field caps.
    if (text.size() > kMostCellBytes) tooLong(sheet_, row, col);
    last = std::max(last, col);
    ++values;
  }
  // A row without values changes nothing, so trailing empty rows and repeats of them never widen
  // or lengthen the sheet.
  if (last == 0 || repeat <= 0) return;
  // Kept as a double because values times repeat can exceed a long long.
  values_ += double(values) * double(repeat);
  width_ = std::max(width_, last);
  lastRow_ = std::max(lastRow_, row + repeat - 1);
  // Rows past kLineCap still size the sheet and count their values, but keep no text.
  if (row > kLineCap) return;
  RowText r;
  r.row = row;
  // Clips the run at kLineCap: a row at kLineCap - 1 repeated 100 times keeps 2.
  r.repeat = std::min(repeat, kLineCap - row + 1);
  for (const auto& [col, text] : cells) {
    if (text.empty()) continue;
    if (col > kFieldCap) break;
    if (col <= r.fields) continue;  // a column given twice keeps its first value
    // The first field at column c needs c - 1 leading tabs, and later ones need col - fields tabs.
    // Cells at 2 and 5 give "\tB" and then "\tB\t\t\tE", five fields in all.
    r.text.append(static_cast<std::size_t>(col - r.fields - (r.fields == 0 ? 1 : 0)), '\t');
    r.text += text;
    r.fields = col;
  }
  // A row starting before the previous run ends marks the rows unsorted, so text() sorts them.
  if (!rows_.empty() && rows_.back().row + rows_.back().repeat > row) ordered_ = false;
  rows_.push_back(std::move(r));
}

void SheetBuilder::noteUnsavedFormula(long long row, long long col) {
  ++unsavedCount_;
  unsavedInRow1_ += row == 1;
  if (unsaved_.size() < kUnsavedShown) unsaved_.emplace_back(row, col);
}

// The stable sort keeps the first-given copy of a duplicated row ahead of the others, which the
// skip in the loop below relies on.
std::string SheetBuilder::text() {
  if (!ordered_) {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const RowText& a, const RowText& b) { return a.row < b.row; });
  }
  const double range = double(lastRow_) * double(width_);
  // With lastRow 100000 and width 200 the range is 2e7, past the 2^24 floor; 100000 values times
  // 64 is 6.4e6, less than 2e7, so the sheet is refused.
  if (range > kMostEmptyRange && range > values_ * double(kBlanksPerValue)) {
    fail(
        fillIn(translate("Data",
                         "its sheet %1 is mostly empty: its values span A1:%2 (%3 "
                         "cells), of which only %4 hold a value."),
               {quoted(sheet_), cellName(lastRow_, width_), countText(range), countText(values_)}) +
        " " + translateMarked("Data", kEmptyAdvice));
  }
  // A first line with too many fields is refused before any other line is read.
  const long long lines = std::min(lastRow_, width_ > kMaxFields ? 1 : kLineCap);
  const long long width = std::min(width_, kFieldCap);
  double estimate = 0;
  for (const RowText& r : rows_) {
    // An upper estimate: each kept row's text plus room for its padding tabs, for every repeat;
    // the empty lines are added next.
    estimate += double(r.text.size() + static_cast<std::size_t>(width)) * double(r.repeat);
  }
  estimate += double(lines) * double(width);
  // The text and the ratings made from it stand in memory together.
  const double need = estimate + 2.0 * double(lines) * double(width);
  if (const std::optional<double> free = availableMemory(); free && need > *free) {
    fail(fillIn(
        translate("Data",
                  "its sheet %1 of %2 rows x %3 columns would need %4 of memory to "
                  "read, more than the %5 this machine has free."),
        {quoted(sheet_), decimalText(lines), decimalText(width), sizeText(need), sizeText(*free)}));
  }
  std::string out;
  // With no values, lastRow_ and width_ stay 0, so lines is 0 and neither loop below runs; width -
  // 1 is therefore never taken from 0.
  out.reserve(static_cast<std::size_t>(estimate));
  long long line = 1;
  auto emptyLines = [&](long long upTo) {
    for (; line < upTo && line <= lines; ++line) {
      // width - 1 tabs per empty line give width empty fields.
      out.append(static_cast<std::size_t>(width - 1), '\t');
      out += '\n';
    }
  };
  for (const RowText& r : rows_) {
    if (r.row < line) continue;  // a row given twice keeps its first cells
    emptyLines(r.row);
    for (long long k = 0; k < r.repeat && line <= lines; ++k, ++line) {
      out += r.text;
      // A row of f fields holds f - 1 tabs; adding width - f more makes every line exactly width
      // fields.
      out.append(static_cast<std::size_t>(width - std::min(r.fields, width)), '\t');
      out += '\n';
    }
  }
  // Pads with empty lines up to the last line.
  emptyLines(lines + 1);
  return out;
}

}  // namespace tabrix::workbook
