// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spreadsheet workbooks: one sheet of the file read as the text of its tab-delimited export
// (Workbook.h). Which kind of workbook a file is comes from its content, so a workbook read
// under either ending reads alike.
#include "app/Translate.h"
#include "data/formats/DataFormat.h"

namespace tabrix {

class WorkbookFormat : public DataFormat {
 public:
  explicit WorkbookFormat(std::string_view extension) : extension_(extension) {}
  std::string_view filterName() const override {
    return TABRIX_TRANSLATE_NOOP("Data", "Spreadsheet");
  }
  std::string_view extension() const override { return extension_; }
  bool holdsSheets() const override { return true; }
  SheetList sheets(const std::string& path) const override;
  FormatText read(const std::string& path, const std::string& sheetName) const override;
  std::string shortEnding(const std::string& fileName) const override;
  // Every data cell that is not a number (text, a truth value, an error, a date or time, a
  // formula whose value was never saved) is told: how many, and the first few by name.
  std::string warning(const FormatText& text, const ParsedData& parsed,
                      const std::string& displayName, std::string textWarning) const override;

 private:
  std::string_view extension_;
};

}  // namespace tabrix
