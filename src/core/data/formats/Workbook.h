// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spreadsheet workbooks (.xlsx, .ods) read as the text a tab-delimited export of one sheet
// gives, so that the text import reads them by its own rules.
//
// The text of a sheet: one line per row from row 1 to the last row holding a value, each
// ended by LF; on every line one field per column from column A to the last column holding
// a value anywhere in the sheet, joined by tabs (a cell without a value is an empty
// field, an empty row a line of empty fields). A cell's field is the text of its value:
// - a number: the shortest text that reads back as the same double ("4.5", "1e-05");
//   percent, currency and other number styles do not change it;
// - a date or time (an .xlsx number with a date style, an .ods date or time value): ISO
//   8601 text, "2024-03-15" for a day, "2024-03-15 10:30:00" for a day with a time of day,
//   "10:30:00" for a time style (hours past 23 when the style counts elapsed hours);
// - a truth value: TRUE or FALSE;
// - a formula: its value as last calculated and saved in the file (nothing when none was
//   saved); an error value as its text ("#DIV/0!");
// - text (shared, inline or rich): its characters, each tab or line break replaced by a
//   blank so that a cell never splits a line or a field.
// Sheet protection limits editing, not reading: a protected sheet is read as any other.
// Which of the two kinds a file is comes from its content, not from its name.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tabrix {

// Failures carry the reason as the end of a sentence about the file: "it is damaged (...)."
struct SheetList {
  bool ok = false;
  std::vector<std::string> names;  // the worksheets, in the workbook's order
  std::vector<bool> hidden;        // for each, whether the workbook hides it
  // The sheet read when none is named: the one the workbook was left showing when that is a
  // visible worksheet, else the first visible one, else the first.
  std::size_t defaultIndex = 0;
  std::string error;
};

// The names of a workbook's sheets as a list shows them: a hidden one marked "(hidden)".
std::vector<std::string> shownSheetNames(const SheetList& sheets);

struct SheetText {
  bool ok = false;
  std::string text;
  std::string error;
  std::string sheetName;  // the sheet read
  // Cells holding a formula whose value was never saved (they read as no value): the first
  // few (row, column), how many, and how many of them are in row 1.
  std::vector<std::pair<long long, long long>> unsavedFormulas;
  long long unsavedFormulaCount = 0;
  long long unsavedFormulasInRow1 = 0;
};

// The worksheets of the workbook at path (an encrypted, damaged or foreign file fails).
SheetList listSheets(const std::string& path);

struct SheetChoice {
  bool ok = false;
  std::size_t index = 0;
  std::string error;  // "it has no sheet named ..."
};

// The sheet named name among names: an exact name first, else the one name that differs
// only in the case of ASCII letters. The error lists the sheets, the hidden ones (by
// hidden, when given) marked.
SheetChoice findSheet(const std::vector<std::string>& names, const std::string& name,
                      const std::vector<bool>& hidden = {});

// The text of the worksheet named sheetName (as findSheet finds it), or of the workbook's
// default sheet (SheetList::defaultIndex) when sheetName is empty. Lines past the import's limits
// are left out, and fields past its limit on a line, since the import refuses the text at the first
// of them anyway.
SheetText readSheetAsTabText(const std::string& path, const std::string& sheetName);

namespace workbook {

class Zip;
class SheetBuilder;

// One open workbook of either kind: its worksheets, and a sheet's rows.
class Workbook {
 public:
  virtual ~Workbook() = default;
  // The worksheets, in the workbook's order.
  const std::vector<std::string>& names() const { return names_; }
  // For each worksheet, whether it is hidden.
  const std::vector<bool>& hidden() const { return hidden_; }
  // The worksheet the workbook was left showing, when it says so and that is a worksheet.
  std::optional<std::size_t> active() const { return active_; }
  // Adds the rows of the worksheet at index to out.
  virtual void readSheet(std::size_t index, SheetBuilder& out) = 0;

 protected:
  std::vector<std::string> names_;
  std::vector<bool> hidden_;
  std::optional<std::size_t> active_;
};

}  // namespace workbook

}  // namespace tabrix
