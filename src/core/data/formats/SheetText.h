#pragma once
// The sheet as rows of fields, and its text: one line per row from row 1 to the last row
// holding a value, one field per column from column A to the last column holding a value
// anywhere in the sheet. Lines past the import's limits are left out, and fields past its
// limit on a line, since the import refuses the text at the first of them anyway.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/DataImport.h"

namespace tabrix::workbook {

constexpr long long kLineCap = kMaxDataLines + 2;  // a header line and one line too many
constexpr long long kFieldCap = kMaxFields + 1;    // one field too many

// One row (or run of equal rows) holding at least one value: its fields from column 1 to its
// last value, joined by tabs, at most kFieldCap of them.
struct RowText {
  long long row = 0;  // 1-based
  long long repeat = 1;
  std::string text;
  long long fields = 0;
};

class SheetBuilder {
 public:
  // Takes the cells of one row (column, text), in any order; empty texts are no value.
  void addRow(long long row, long long repeat,
              std::vector<std::pair<long long, std::string>>& cells) {
    if (!std::is_sorted(cells.begin(), cells.end(),
                        [](const auto& a, const auto& b) { return a.first < b.first; })) {
      std::stable_sort(cells.begin(), cells.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    long long last = 0;
    for (const auto& [col, text] : cells) {
      if (!text.empty()) last = std::max(last, col);
    }
    if (last == 0 || repeat <= 0) return;
    width_ = std::max(width_, last);
    lastRow_ = std::max(lastRow_, row + repeat - 1);
    if (row > kLineCap) return;
    RowText r;
    r.row = row;
    r.repeat = std::min(repeat, kLineCap - row + 1);
    for (const auto& [col, text] : cells) {
      if (text.empty()) continue;
      if (col > kFieldCap) break;
      if (col <= r.fields) continue;  // a column given twice keeps its first value
      r.text.append(static_cast<std::size_t>(col - r.fields - (r.fields == 0 ? 1 : 0)), '\t');
      r.text += text;
      r.fields = col;
    }
    if (!rows_.empty() && rows_.back().row + rows_.back().repeat > row) ordered_ = false;
    rows_.push_back(std::move(r));
  }

  std::string text() {
    if (!ordered_) {
      std::stable_sort(rows_.begin(), rows_.end(),
                       [](const RowText& a, const RowText& b) { return a.row < b.row; });
    }
    // A first line with too many fields is refused before any other line is read.
    const long long lines = std::min(lastRow_, width_ > kMaxFields ? 1 : kLineCap);
    const long long width = std::min(width_, kFieldCap);
    std::string out;
    std::size_t estimate = 0;
    for (const RowText& r : rows_) {
      estimate +=
          (r.text.size() + static_cast<std::size_t>(width)) * static_cast<std::size_t>(r.repeat);
    }
    out.reserve(estimate + static_cast<std::size_t>(lines) * static_cast<std::size_t>(width));
    long long line = 1;
    auto emptyLines = [&](long long upTo) {
      for (; line < upTo && line <= lines; ++line) {
        out.append(static_cast<std::size_t>(width - 1), '\t');
        out += '\n';
      }
    };
    for (const RowText& r : rows_) {
      if (r.row < line) continue;  // a row given twice keeps its first cells
      emptyLines(r.row);
      for (long long k = 0; k < r.repeat && line <= lines; ++k, ++line) {
        out += r.text;
        out.append(static_cast<std::size_t>(width - std::min(r.fields, width)), '\t');
        out += '\n';
      }
    }
    emptyLines(lines + 1);
    return out;
  }

 private:
  std::vector<RowText> rows_;
  long long width_ = 0;
  long long lastRow_ = 0;
  bool ordered_ = true;
};

}  // namespace tabrix::workbook
