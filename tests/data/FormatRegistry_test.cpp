// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/FormatRegistry.h"

#include <gtest/gtest.h>

namespace tabrix {
namespace {

// The file name's own ending decides the format, in any case; any other name is tab text.
TEST(FormatRegistry, TheFileNamesOwnExtensionDecidesInAnyCase) {
  const struct {
    const char* path;
    const char* format;  // the ending of the format that reads it
    bool comma;          // read at commas
    bool sheets;         // a workbook
    const char* stem;    // the file name without its data extension
  } cases[] = {
      {"/d/site.csv", ".csv", true, false, "site"},
      {"/d/D.CSV", ".csv", true, false, "D"},
      {"/d/x.Csv", ".csv", true, false, "x"},
      {"/d/SITE1.TXT", ".txt", false, false, "SITE1"},
      {"/d/a.csv.txt", ".txt", false, false, "a.csv"},
      {"/r.csv_old/data.txt", ".txt", false, false, "data"},
      {"/r.csv/data", ".txt", false, false, "data"},
      {"/d/ratings.dat", ".txt", false, false, "ratings.dat"},
      {"/d/csv", ".txt", false, false, "csv"},
      {"a.xlsx", ".xlsx", false, true, "a"},
      {"/x/ratings.XLSX", ".xlsx", false, true, "ratings"},
      {"b.ods", ".ods", false, true, "b"},
      {"c.OdS", ".ods", false, true, "c"},
      {"a.xls", ".txt", false, false, "a.xls"},
      {"a.xlsx.txt", ".txt", false, false, "a.xlsx"},
      {"odsfile", ".txt", false, false, "odsfile"},
      {"/f.ods/a.csv", ".csv", true, false, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const DataFormat& format = dataFormatOf(c.path);
    EXPECT_EQ(format.extension(), c.format);
    EXPECT_EQ(format.holdsSheets(), c.sheets);
    const std::string name = c.path + std::string(c.path).rfind('/') + 1;
    EXPECT_EQ(withoutDataExtension(name), c.stem);
  }
}

TEST(FormatRegistry, TheOpenDialogListsEachFormatOnceWithTheWorkbooksTogether) {
  EXPECT_EQ(dataFileFilter(),
            "All data files (*.txt *.csv *.xlsx *.ods)|*.txt;*.csv;*.xlsx;*.ods|"
            "Tab Delimited File(*.txt)|*.txt|Comma Delimited File(*.csv)|*.csv|"
            "Spreadsheet(*.xlsx;*.ods)|*.xlsx;*.ods");
}

// A shortened name keeps the file's kind: a workbook its own ending as written, a text file
// the ending that gives it the same delimiter.
TEST(FormatRegistry, AShortenedNameKeepsTheFilesKind) {
  const struct {
    const char* name;
    const char* ending;
  } cases[] = {{"LONGNAME1.XLSX", ".XLSX"}, {"longname.Ods", ".Ods"}, {"longname.CSV", ".csv"},
               {"longname.txt", ".txt"},    {"longname.dat", ".txt"}, {"longname", ".txt"}};
  for (const auto& c : cases) {
    EXPECT_EQ(dataFormatOf(c.name).shortEnding(c.name), c.ending) << c.name;
  }
}

TEST(FormatRegistry, OtherEndingsAreAnsweredHereToo) {
  EXPECT_EQ(companionDataFileNames("/d/A.tbx"),
            (std::vector<std::string>{"/d/A.csv", "/d/A.CSV", "/d/A.txt", "/d/A.TXT", "/d/A.xlsx",
                                      "/d/A.XLSX", "/d/A.ods", "/d/A.ODS"}));
  EXPECT_TRUE(companionDataFileNames("/d/A").empty());
  EXPECT_TRUE(isParameterFileName("/a/B.TBX"));
  EXPECT_FALSE(isParameterFileName("/a.tbx/B.txt"));
  EXPECT_FALSE(isParameterFileName(".tbx"));
  for (const char* name : {"r.html", "/d/R.HTM", "r.Html"}) EXPECT_TRUE(isHtmlFileName(name));
  for (const char* name : {"r.pdf", "r.html.pdf", "/d.html/r", "html"}) {
    EXPECT_FALSE(isHtmlFileName(name)) << name;
  }
  EXPECT_TRUE(isSvgFileName("/d/c.SVG"));
  EXPECT_FALSE(isSvgFileName("/d/c.png"));
  EXPECT_FALSE(isSvgFileName("/d.svg/c"));
  for (const char* name : {"r.pdf", "/d/.profile", "a.b.c"}) EXPECT_TRUE(hasFileExtension(name));
  for (const char* name : {"r", "r.", "/d.x/r"}) EXPECT_FALSE(hasFileExtension(name)) << name;
}

}  // namespace
}  // namespace tabrix
