#include "data/formats/Workbook.h"

#include <new>
#include <optional>
#include <string_view>
#include <utility>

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
      workbook::fail("it is an OpenDocument file but not a spreadsheet (" + *type + ").");
    }
    ods = true;
  } else if (!type && zip->has("content.xml") && !zip->has("[Content_Types].xml")) {
    ods = true;
  }
  std::unique_ptr<workbook::Workbook> book =
      ods ? workbook::openOds(std::move(zip)) : workbook::openXlsx(std::move(zip));
  if (book->names().empty()) workbook::fail("it holds no worksheet.");
  return book;
}

const char* const kNoMemory = "there is not enough memory to read it.";

}  // namespace

SheetChoice findSheet(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return {true, i, {}};
  }
  std::size_t found = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (equalNoCase(names[i], name)) {
      if (found != names.size()) {
        found = names.size();
        break;
      }
      found = i;
    }
  }
  if (found != names.size()) return {true, found, {}};
  constexpr std::size_t kMostShown = 10;
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kMostShown; ++i) {
    list += (i ? ", " : "") + quoted(names[i]);
  }
  if (names.size() > kMostShown) list += ", ...";
  return {false, 0, "it has no sheet named " + quoted(name) + " (its sheets: " + list + ")."};
}

SheetList listSheets(const std::string& path) {
  try {
    auto book = openWorkbook(path);
    return {true, book->names(), {}};
  } catch (const Unreadable& u) {
    return {false, {}, u.why};
  } catch (const std::bad_alloc&) {
    return {false, {}, kNoMemory};
  }
}

SheetText readSheetAsTabText(const std::string& path, const std::string& sheetName) {
  try {
    auto book = openWorkbook(path);
    std::size_t index = 0;
    if (!sheetName.empty()) {
      const SheetChoice found = findSheet(book->names(), sheetName);
      if (!found.ok) workbook::fail(found.error);
      index = found.index;
    }
    workbook::SheetBuilder builder;
    book->readSheet(index, builder);
    return {true, builder.text(), {}};
  } catch (const Unreadable& u) {
    return {false, {}, u.why};
  } catch (const std::bad_alloc&) {
    return {false, {}, kNoMemory};
  }
}

}  // namespace tabrix
