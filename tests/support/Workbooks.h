// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Workbooks written by test code: a zip of the parts given, or a small .xlsx or .ods around
// the sheets' XML, so that a test shows the very elements it is about and large workbooks
// are never committed.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tabrix::test {

// A zip holding the parts (name, bytes) in order, compressed.
void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& parts);

struct XlsxSheetSpec {
  std::string name;
  std::string sheetData;  // the rows: what goes between <sheetData> and </sheetData>
  std::string state;      // "", "hidden" or "veryHidden"
};

// An .xlsx of the sheets; activeTab names the sheet on show (none when negative). Shared
// strings are written when given; cell style 1 is a date style.
void writeXlsx(const std::string& path, const std::vector<XlsxSheetSpec>& sheets,
               int activeTab = -1, const std::vector<std::string>& sharedStrings = {});

// An .xlsx of one sheet named name whose rows are made as the zip is written, so that a
// sheet of gigabytes never stands in memory: next appends the next piece of the rows to its
// argument and returns false once there are no more.
void writeXlsxStreamed(const std::string& path, const std::string& name,
                       const std::function<bool(std::string&)>& next);

struct OdsTableSpec {
  std::string name;
  std::string rows;  // what goes inside <table:table>
  bool hidden = false;
};

// An .ods of the tables; activeTable names the one on show (none when empty).
void writeOds(const std::string& path, const std::vector<OdsTableSpec>& tables,
              const std::string& activeTable = {});

}  // namespace tabrix::test
