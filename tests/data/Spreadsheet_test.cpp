// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/DataImport.h"
#include "support/TestFiles.h"

namespace tabrix {
namespace {

std::string sheetFixture(const std::string& name) {
  return test::fixturePath("sheets/" + name);
}

// Both workbooks hold the same first sheet written in the ways of their formats: shared,
// inline and rich strings, dates and times under styles, formulas with saved values, error
// and truth values, gaps, an empty row, a short row, repeated cells and huge trailing repeats.
TEST(Spreadsheet, EachWorkbookReadsAsItsTabDelimitedTwin) {
  const std::string twin = test::readFile(sheetFixture("mixed.txt"));
  ASSERT_FALSE(twin.empty());
  for (const char* name : {"mixed.xlsx", "mixed.ods"}) {
    SCOPED_TRACE(name);
    const SheetList list = listSheets(sheetFixture(name));
    ASSERT_TRUE(list.ok) << list.error;
    EXPECT_EQ(list.names, (std::vector<std::string>{"Ratings", "Other"}));

    SheetText first = readSheetAsTabText(sheetFixture(name), "");
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.text, twin);
    EXPECT_EQ(readSheetAsTabText(sheetFixture(name), "Ratings").text, twin);
    // A name that differs only in case finds the sheet.
    SheetText other = readSheetAsTabText(sheetFixture(name), "OTHER");
    ASSERT_TRUE(other.ok) << other.error;
    EXPECT_EQ(other.text, "1\t2\n");
  }
}

// A sheet larger than the pieces it is read in reads whole, each row once.
TEST(Spreadsheet, ALongSheetReadsWhole) {
  std::string expected;
  for (int r = 1; r <= 6000; ++r) {
    const std::string n = std::to_string(r);
    expected +=
        n + "\t" + std::to_string(r % 7) + "\t" + std::to_string(r % 10) + ".5\to" + n + "\n";
  }
  const SheetText t = readSheetAsTabText(sheetFixture("long.xlsx"), "");
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_EQ(t.text, expected);
}

TEST(Spreadsheet, BadWorkbooksSayWhatIsWrong) {
  test::TempDir dir;
  const std::string good = test::readFile(sheetFixture("mixed.xlsx"));
  struct Case {
    std::string path;
    std::string sheet;
    std::string says;
  };
  const std::vector<Case> cases = {
      {sheetFixture("damaged.xlsx"), "",
       "it is damaged (its part xl/worksheets/sheet1.xml cannot "
       "be read: "},
      {dir.write("cut.xlsx", good.substr(0, good.size() / 2)), "",
       "it is damaged or not an .xlsx or .ods workbook ("},
      {dir.write("text.xlsx", "1\t2\n3\t4\n"), "",
       "it is damaged or not an .xlsx or .ods workbook ("},
      {dir.write("empty.ods", ""), "", "it is damaged or not an .xlsx or .ods workbook ("},
      {sheetFixture("encrypted.xlsx"), "", "it is protected by a password (an encrypted workbook)"},
      {sheetFixture("encrypted.ods"), "", "it is protected by a password (an encrypted workbook)"},
      {sheetFixture("oldbinary.xlsx"), "", "it is an older binary workbook"},
      {sheetFixture("nosheets.xlsx"), "", "it holds no worksheet."},
      {sheetFixture("nosheets.ods"), "", "it holds no worksheet."},
      {sheetFixture("PHOTOS.xlsx"), "Nope",
       "it has no sheet named \"Nope\" (its sheets: \"Notes\", \"Ratings\")."},
      {dir.path() + "absent.xlsx", "", "it could not be read (No such file or directory)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SheetText t = readSheetAsTabText(c.path, c.sheet);
    EXPECT_FALSE(t.ok);
    EXPECT_NE(t.error.find(c.says), std::string::npos) << t.error;
    EXPECT_TRUE(t.text.empty());
    // The sheets of a workbook whose one sheet is damaged are still listed.
    if (c.sheet.empty() && c.path != sheetFixture("damaged.xlsx")) {
      const SheetList l = listSheets(c.path);
      EXPECT_FALSE(l.ok);
      EXPECT_EQ(l.error, t.error);
    }
  }
}

// Repeated cells and rows are spelled out only as far as the import reads before it
// refuses the text, and it refuses it with its own messages.
TEST(Spreadsheet, RepeatsPastTheLimitsGiveTheImportsMessages) {
  struct Case {
    const char* file;
    long long lines;
    std::string says;
  };
  for (const Case& c : {Case{"wide.ods", 1, "line 1 has more than 32766 fields"},
                        Case{"tall.ods", kMaxDataLines + 2,
                             "it holds more than 32766 data lines (line 32767 is one too many)"}}) {
    SCOPED_TRACE(c.file);
    const SheetText t = readSheetAsTabText(sheetFixture(c.file), "");
    ASSERT_TRUE(t.ok) << t.error;
    EXPECT_EQ(std::count(t.text.begin(), t.text.end(), '\n'), c.lines);
    ParsedData parsed;
    const ImportResult r = parseDataFile(t.text, false, "", c.file, parsed);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace tabrix
