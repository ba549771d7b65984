#include "data/formats/WorkbookFormat.h"

#include <utility>

namespace tabrix {

SheetList WorkbookFormat::sheets(const std::string& path) const {
  return listSheets(path);
}

FormatText WorkbookFormat::read(const std::string& path, const std::string& sheetName) const {
  FormatText out;
  SheetText sheet = readSheetAsTabText(path, sheetName);
  out.ok = sheet.ok;
  out.text = std::move(sheet.text);
  out.error = std::move(sheet.error);
  return out;
}

// A workbook keeps its own ending, in the case it was written in.
std::string WorkbookFormat::shortEnding(const std::string& fileName) const {
  return fileName.substr(fileName.size() - extension_.size());
}

}  // namespace tabrix
