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
#include <string>
#include <vector>

namespace tabrix {

// Failures carry the reason as the end of a sentence about the file: "it is damaged (...)."
struct SheetList {
  bool ok = false;
  std::vector<std::string> names;  // the worksheets, in the workbook's order
  std::string error;
};

struct SheetText {
  bool ok = false;
  std::string text;
  std::string error;
};

// The worksheets of the workbook at path (an encrypted, damaged or foreign file fails).
SheetList listSheets(const std::string& path);

struct SheetChoice {
  bool ok = false;
  std::size_t index = 0;
  std::string error;  // "it has no sheet named ..."
};

// The sheet named name among names: an exact name first, else the one name that differs
// only in the case of ASCII letters.
SheetChoice findSheet(const std::vector<std::string>& names, const std::string& name);

// The text of the worksheet named sheetName (as findSheet finds it), or of the first
// worksheet when sheetName is empty. Lines past the import's limits are left out, and fields past
// its limit on a line, since the import refuses the text at the first of them anyway.
SheetText readSheetAsTabText(const std::string& path, const std::string& sheetName);

namespace workbook {

class Zip;
class SheetBuilder;

// One open workbook of either kind: its worksheets' names, and a sheet's rows.
class Workbook {
 public:
  virtual ~Workbook() = default;
  // The worksheets, in the workbook's order.
  virtual const std::vector<std::string>& names() const = 0;
  // Adds the rows of the worksheet at index to out.
  virtual void readSheet(std::size_t index, SheetBuilder& out) = 0;
};

}  // namespace workbook

}  // namespace tabrix
