// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sheet as rows of fields, and its text: one line per row from row 1 to the last row
// holding a value, one field per column from column A to the last column holding a value
// anywhere in the sheet. Lines past the import's limits are left out, and fields past its
// limit on a line, since the import refuses the text at the first of them anyway. Only
// cells that hold a value size the sheet: declared ranges, empty rows and cells and
// repeats of empty ones do not.
#include <string>
#include <utility>
#include <vector>

#include "app/Translate.h"
#include "data/DataImport.h"

namespace tabrix::workbook {

constexpr long long kLineCap = kMaxDataLines + 2;  // a header line and one line too many
constexpr long long kFieldCap = kMaxFields + 1;    // one field too many

// The most characters a spreadsheet cell holds: a longer one is no rating nor any name.
constexpr std::size_t kMostCellBytes = 32767;
// A sheet is mostly empty, and refused, when its empty rows and cells (or the empty cells
// of the range its values span) outnumber its values this many times over, past a floor
// that no sheet the import takes reaches by its gaps.
constexpr long long kBlanksPerValue = 64;
constexpr long long kMostBlankElements = 1LL << 20;
constexpr double kMostEmptyRange = double(1LL << 24);
// What a mostly empty sheet's message advises.
inline constexpr const char* kEmptyAdvice =
    TABRIX_TRANSLATE_NOOP("Data",
                          "Delete the empty rows and columns after the ratings, or copy the "
                          "ratings to a new sheet, and save the workbook again.");

// "C", "AB": the letters of column col (1-based).
std::string columnName(long long col);
// "C7".
std::string cellName(long long row, long long col);
// A cell longer than any cell can be: refused, naming the sheet and the cell.
[[noreturn]] void tooLong(const std::string& sheet, long long row, long long col);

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
  explicit SheetBuilder(std::string sheetName = {}) : sheet_(std::move(sheetName)) {}

  // Takes the cells of one row (column, text), or of a run of repeat equal rows, in any
  // order; empty texts are no value.
  void addRow(long long row, long long repeat,
              std::vector<std::pair<long long, std::string>>& cells);

  // A cell holding a formula whose value was never saved: it reads as no value, and the
  // import says so.
  void noteUnsavedFormula(long long row, long long col);
  // The first few such cells (row, column), and how many there are.
  const std::vector<std::pair<long long, long long>>& unsavedFormulas() const { return unsaved_; }
  long long unsavedFormulaCount() const { return unsavedCount_; }
  long long unsavedFormulasInRow1() const { return unsavedInRow1_; }

  // The sheet's text. A sheet whose values span a range that is mostly empty, or whose text
  // and ratings would need more memory than the machine has free, is refused first.
  std::string text();

 private:
  std::string sheet_;
  std::vector<RowText> rows_;
  long long width_ = 0;
  long long lastRow_ = 0;
  double values_ = 0;
  bool ordered_ = true;
  std::vector<std::pair<long long, long long>> unsaved_;
  long long unsavedCount_ = 0;
  long long unsavedInRow1_ = 0;
};

}  // namespace tabrix::workbook
