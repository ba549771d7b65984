// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/Workbook.h"

#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "app/Translate.h"
#include "data/formats/Ods.h"
#include "data/formats/SheetText.h"
#include "data/formats/WorkbookError.h"
#include "data/formats/Xlsx.h"
#include "data/formats/Zip.h"

namespace tabrix {

namespace {

using workbook::equalNoCase;
using workbook::quoted;
using workbook::Unreadable;

constexpr std::string_view kOpenDocumentType = "application/vnd.oasis.opendocument.";
constexpr std::string_view kOdsSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";

// The workbook at path, of the kind its content says: an OpenDocument mimetype part (or,
// without one, a content part and no package content types) makes it an .ods workbook.
std::unique_ptr<workbook::Workbook> openWorkbook(const std::string& path) {
  auto zip = std::make_unique<workbook::Zip>(path);
  std::optional<std::string> type = zip->read("mimetype");
  bool ods = false;
  if (type && type->starts_with(kOpenDocumentType)) {
    if (!type->starts_with(kOdsSpreadsheetType)) {
      workbook::fail(fillIn(
          translate("Data", "it is an OpenDocument file but not a spreadsheet (%1)."), {*type}));
    }
    ods = true;
  } else if (!type && zip->has("content.xml") && !zip->has("[Content_Types].xml")) {
    ods = true;
  }
  std::unique_ptr<workbook::Workbook> book =
      ods ? workbook::openOds(std::move(zip)) : workbook::openXlsx(std::move(zip));
  // A workbook without worksheets is refused here, so that callers can index names() with the
  // default sheet.
  if (book->names().empty()) workbook::fail(translate("Data", "it holds no worksheet."));
  return book;
}

const char* const kNoMemory =
    TABRIX_TRANSLATE_NOOP("Data", "there is not enough memory to read it.");
const char* const kHiddenMark = TABRIX_TRANSLATE_NOOP("Data", " (hidden)");

// With hidden {true, false, true} and active 0, the active sheet is hidden, so 1 is returned. When
// every sheet is hidden, the result is 0.
std::size_t defaultSheet(const workbook::Workbook& book) {
  const std::vector<bool>& hidden = book.hidden();
  if (const auto active = book.active(); active && !hidden[*active]) return *active;
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    if (!hidden[i]) return i;
  }
  return 0;
}

}  // namespace

std::vector<std::string> shownSheetNames(const SheetList& sheets) {
  std::vector<std::string> shown = sheets.names;
  // Bounded by both vectors, so a shorter hidden list leaves the remaining names unmarked.
  for (std::size_t i = 0; i < shown.size() && i < sheets.hidden.size(); ++i) {
    if (sheets.hidden[i]) shown[i] += translateMarked("Data", kHiddenMark);
  }
  return shown;
}

SheetChoice findSheet(const std::vector<std::string>& names, const std::string& name,
                      const std::vector<bool>& hidden) {
  // An exact match wins outright, even when other names differ from it only in case.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return {true, i, {}};
  }
  std::size_t found = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A case-insensitive match counts only when it is the only one: for "data" among "Data" and
    // "DATA", two match, found is reset and the sheet is not found.
    if (equalNoCase(names[i], name)) {
      if (found != names.size()) {
        found = names.size();
        break;
      }
      found = i;
    }
  }
  if (found != names.size()) return {true, found, {}};
  // At most ten names are listed, followed by ", ..." when there are more.
  constexpr std::size_t kMostShown = 10;
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kMostShown; ++i) {
    list += (i ? ", " : "") + quoted(names[i]);
    if (i < hidden.size() && hidden[i]) list += translateMarked("Data", kHiddenMark);
  }
  if (names.size() > kMostShown) list += ", ...";
  return {false, 0,
          fillIn(translate("Data", "it has no sheet named %1 (its sheets: %2)."),
                 {quoted(name), list})};
}

SheetList listSheets(const std::string& path) {
  // Unreadable reasons and allocation failures become a failed list; other exceptions propagate.
  try {
    auto book = openWorkbook(path);
    SheetList list;
    list.ok = true;
    list.names = book->names();
    list.hidden = book->hidden();
    list.defaultIndex = defaultSheet(*book);
    return list;
  } catch (const Unreadable& u) {
    SheetList failed;
    failed.error = u.why;
    return failed;
  } catch (const std::bad_alloc&) {
    SheetList failed;
    failed.error = translateMarked("Data", kNoMemory);
    return failed;
  }
}

SheetText readSheetAsTabText(const std::string& path, const std::string& sheetName) {
  try {
    auto book = openWorkbook(path);
    // The default sheet is used only when no name is given; a name that is not found refuses the
    // read rather than falling back.
    std::size_t index = defaultSheet(*book);
    if (!sheetName.empty()) {
      const SheetChoice found = findSheet(book->names(), sheetName, book->hidden());
      if (!found.ok) workbook::fail(found.error);
      index = found.index;
    }
    SheetText out;
    out.sheetName = book->names()[index];
    // The builder carries the sheet's name so that its refusals can name it.
    workbook::SheetBuilder builder(out.sheetName);
    book->readSheet(index, builder);
    // text() may refuse the sheet, so ok and the unsaved-formula details are set only after it
    // returns.
    out.text = builder.text();
    out.ok = true;
    out.unsavedFormulas = builder.unsavedFormulas();
    out.unsavedFormulaCount = builder.unsavedFormulaCount();
    out.unsavedFormulasInRow1 = builder.unsavedFormulasInRow1();
    return out;
  } catch (const Unreadable& u) {
    SheetText failed;
    failed.error = u.why;
    return failed;
  } catch (const std::bad_alloc&) {
    SheetText failed;
    failed.error = translateMarked("Data", kNoMemory);
    return failed;
  }
}

}  // namespace tabrix
