// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/WorkbookFormat.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/NumericText.h"
#include "app/Translate.h"
#include "data/formats/SheetText.h"

namespace tabrix {

SheetList WorkbookFormat::sheets(const std::string& path) const {
  return listSheets(path);
}

// ok is copied before text and error are moved out, so out.sheet keeps its other fields (sheet
// name, unsaved formulas) for warning while the text is held only once.
FormatText WorkbookFormat::read(const std::string& path, const std::string& sheetName) const {
  FormatText out;
  out.sheet = readSheetAsTabText(path, sheetName);
  out.ok = out.sheet.ok;
  out.text = std::move(out.sheet.text);
  out.error = std::move(out.sheet.error);
  return out;
}

// A workbook keeps its own ending, in the case it was written in.
std::string WorkbookFormat::shortEnding(const std::string& fileName) const {
  // The last extension_.size() characters of the name as given: with extension "xlsx", "Data.XLSX"
  // yields "XLSX".
  return fileName.substr(fileName.size() - extension_.size());
}

namespace {

// At most this many cells are named in a warning; the rest are only counted.
constexpr std::size_t kCellsNamed = 5;

// A sheet's name as a cell reference spells it: quoted between apostrophes (each of its own
// doubled) unless it is letters, digits, underscores and dots only.
std::string referenceName(const std::string& sheet) {
  // An empty name is never plain, so it becomes ''. For example, "Q1 data" gives 'Q1 data', and
  // "Bob's" gives 'Bob''s'.
  const bool plain = !sheet.empty() && std::all_of(sheet.begin(), sheet.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
  });
  if (plain) return sheet;
  std::string out = "'";
  for (char c : sheet) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

std::string WorkbookFormat::warning(const FormatText& text, const ParsedData& parsed,
                                    const std::string& displayName, std::string textWarning) const {
  const SheetText& sheet = text.sheet;
  // In a header line the cells are names, not ratings.
  std::vector<std::pair<long long, long long>> cells;
  for (const auto& [row, col] : sheet.unsavedFormulas) {
    // When the first row holds labels, unsaved formulas there are names rather than data and are
    // dropped; the count below subtracts them the same way.
    if (!(parsed.labels && row == 1)) cells.emplace_back(row, col);
  }
  cells.insert(cells.end(), parsed.firstNotNumbers.begin(), parsed.firstNotNumbers.end());
  const long long count = parsed.notNumbers + sheet.unsavedFormulaCount -
                          (parsed.labels ? sheet.unsavedFormulasInRow1 : 0);
  if (count <= 0) return textWarning;
  // Cells are sorted by row and then column before the list is cut, so the names shown are the
  // first cells in reading order: (2,3) comes before (10,1).
  std::sort(cells.begin(), cells.end());
  if (cells.size() > kCellsNamed) cells.resize(kCellsNamed);
  std::string names;
  const std::string prefix = referenceName(sheet.sheetName) + "!";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    names += (i ? ", " : "") + prefix + workbook::cellName(cells[i].first, cells[i].second);
  }
  // For example, a count of 8 with five cells named gives "<five names> and 3 more".
  if (count > static_cast<long long>(cells.size())) {
    names = fillIn(translate("Data", "%1 and %2 more"),
                   {names, decimalText(count - static_cast<long long>(cells.size()))});
  }
  const std::string said =
      count == 1
          ? translate("Data",
                      "%1 cell of the sheet \"%2\" of %3 holds something other than a "
                      "number (text, a truth value, an error, a date or time, or a formula "
                      "whose value was never saved); it was read as missing ratings: %4.")
          : translate("Data",
                      "%1 cells of the sheet \"%2\" of %3 hold something other than a "
                      "number (text, a truth value, an error, a date or time, or a formula "
                      "whose value was never saved); they were read as missing ratings: %4.");
  return fillIn(said, {decimalText(count), sheet.sheetName, displayName, names});
}

}  // namespace tabrix
