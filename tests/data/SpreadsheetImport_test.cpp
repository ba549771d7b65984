// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks opened through the Data page: the same road as their tab-delimited twins.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "data/DataImport.h"
#include "data/DataPage.h"
#include "engine/EngineDataFile.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/TestFiles.h"
#include "support/Workbooks.h"

namespace tabrix {
namespace {

namespace fs = std::filesystem;

class SpreadsheetImportTest : public ::testing::Test {
 protected:
  test::FakeHost h;
  MainLogic app{h.host()};
  test::TempDir dir;

  std::string copySheet(const std::string& fixture, const std::string& as) {
    const std::string path = dir.path() + as;
    fs::copy_file(test::fixturePath("sheets/" + fixture), path);
    return path;
  }

  void open(const std::string& path, const std::string& missing = "-1") {
    if (app.frmMain["missingValue"].visible()) app.frmMain["missingValue"].type(missing);
    h.openAnswers.push_back(path);
    app.frmMain["btnOpenData"].click();
  }

  bool loaded() { return app.frmMain["btnTranspose"].visible(); }

  std::string engineData() {
    std::ostringstream out;
    writeEngineData(app.st, out);
    return out.str();
  }
};

// Each workbook gives the engine data file, counts, header names and derived names of its
// twin; the extension goes whatever its case, and the delimiter is the tab.
TEST_F(SpreadsheetImportTest, AWorkbookGivesWhatItsTabDelimitedTwinGives) {
  open(copySheet("mixed.txt", "mixed.txt"));
  ASSERT_TRUE(loaded());
  const std::string twinData = engineData();
  const std::vector<std::string> twinNames = app.st.HeaderNames;
  const int rows = app.st.rowCount, cols = app.st.colCount;
  const int maxval = app.st.maxval, minval = app.st.minval;
  ASSERT_TRUE(app.st.Labels);

  for (const auto& [fixture, as] : {std::pair<std::string, std::string>{"mixed.xlsx", "MIXED.XLSX"},
                                    {"mixed.ods", "mixed.ods"}}) {
    SCOPED_TRACE(as);
    test::FakeHost host;
    MainLogic other{host.host()};
    other.frmMain["missingValue"].type("-1");
    const std::string path = copySheet(fixture, as);
    host.openAnswers.push_back(path);
    other.frmMain["btnOpenData"].click();
    ASSERT_TRUE(other.frmMain["btnTranspose"].visible())
        << (host.boxes.empty() ? "" : host.boxes[0].text);
    // Two sheets: the first is offered first and taken.
    ASSERT_EQ(host.choices.size(), 1u);
    EXPECT_EQ(host.choices[0].items, (std::vector<std::string>{"Ratings", "Other"}));
    std::ostringstream out;
    writeEngineData(other.st, out);
    EXPECT_EQ(out.str(), twinData);
    EXPECT_EQ(other.st.HeaderNames, twinNames);
    EXPECT_EQ(other.st.rowCount, rows);
    EXPECT_EQ(other.st.colCount, cols);
    EXPECT_EQ(other.st.maxval, maxval);
    EXPECT_EQ(other.st.minval, minval);
    const std::string base = as.substr(0, as.rfind('.'));
    EXPECT_EQ(other.st.vFileName, base);
    EXPECT_EQ(other.st.vDatFileName, dir.path() + base + ".dat");
    EXPECT_EQ(other.st.vTbxFileName, dir.path() + base + ".tbx");
  }
}

// The sheet picked is the one read, and read again when the missing value changes.
TEST_F(SpreadsheetImportTest, ThePickedSheetIsReadAndReadAgain) {
  const std::string path = copySheet("PHOTOS.xlsx", "PHOTOS.xlsx");
  h.choiceAnswers.push_back(1);
  open(path);
  ASSERT_TRUE(loaded());
  ASSERT_EQ(h.choices.size(), 1u);
  EXPECT_EQ(h.choices[0].title, "Choose a Sheet");
  EXPECT_EQ(h.choices[0].items, (std::vector<std::string>{"Notes", "Ratings"}));
  EXPECT_EQ(app.st.vDataSheetName, "Ratings");
  EXPECT_EQ(app.st.rowCount, 12);
  EXPECT_EQ(app.st.colCount, 35);

  h.dialogScripts.push_back([](FieldRegistry& d) {
    d["Text1"].edit("4");
    d["Command1"].click();
  });
  app.frmMain["btnMissVal"].click();
  EXPECT_EQ(app.st.rowCount, 12);
  EXPECT_EQ(app.MissingValueText, "4");
  EXPECT_EQ(app.st.Ratings.at(1, 1), kMissingRating);  // the first rating is a 4
  EXPECT_EQ(h.choices.size(), 1u);                     // no second question
}

// Cancel in the sheet chooser, and a workbook that cannot be read, change nothing: the
// analysis in hand stays, with its file names and sheet.
TEST_F(SpreadsheetImportTest, CancelAndBadWorkbooksLeaveTheAnalysisAsItWas) {
  const std::string good = copySheet("PHOTOS.xlsx", "PHOTOS.xlsx");
  h.choiceAnswers.push_back(1);
  open(good);
  ASSERT_TRUE(loaded());
  const std::string dataFileName = app.st.vDataFileName, fileName = app.st.vFileName;
  const std::string datFileName = app.st.vDatFileName;
  const std::string data = engineData();

  struct Case {
    std::string path;
    std::optional<int> choice;  // the chooser's answer, for a workbook of several sheets
    std::string says;           // nothing: no box at all
  };
  const std::string cut = test::readFile(test::fixturePath("sheets/mixed.xlsx"));
  const std::vector<Case> cases = {
      {good, std::nullopt, ""},
      {copySheet("damaged.xlsx", "damaged.xlsx"), 0, "is damaged (its part xl/worksheets/"},
      {dir.write("cut.xlsx", cut.substr(0, cut.size() / 3)), 0, "is damaged or not an .xlsx"},
      {copySheet("encrypted.xlsx", "locked.xlsx"), 0, "protected by a password"},
      {copySheet("encrypted.ods", "locked.ods"), 0, "protected by a password"},
      {copySheet("nosheets.xlsx", "nosheets.xlsx"), 0, "it holds no worksheet."},
      {copySheet("nosheets.ods", "nosheets.ods"), 0, "it holds no worksheet."},
      // The first sheet holds a single line of text: the import's own message.
      {good, 0, "it holds only a header line, no data line."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.says);
    h.forgetBoxes();
    h.choiceAnswers = {c.choice};
    open(c.path);
    if (c.says.empty()) {
      EXPECT_TRUE(h.boxes.empty());
    } else {
      ASSERT_EQ(h.boxes.size(), 1u);
      EXPECT_EQ(h.boxes[0].text.rfind("The data file " + c.path + " cannot be imported: ", 0), 0u)
          << h.boxes[0].text;
      EXPECT_NE(h.boxes[0].text.find(c.says), std::string::npos) << h.boxes[0].text;
    }
    EXPECT_EQ(app.st.vDataFileName, dataFileName);
    EXPECT_EQ(app.st.vDataSheetName, "Ratings");
    EXPECT_EQ(app.st.vFileName, fileName);
    EXPECT_EQ(app.st.vDatFileName, datFileName);
    EXPECT_EQ(app.st.rowCount, 12);
    EXPECT_EQ(engineData(), data);
  }
}

// Data cells that are not numbers read as missing ratings, and the import says so: how
// many, and the first few by name (header names are no such cells). A formula whose value
// was never saved counts among them, though it reads as an empty cell.
TEST_F(SpreadsheetImportTest, CellsThatAreNotNumbersAreCountedAndNamed) {
  const std::string header =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>b</t></is></c><c r=\"C1\"><f>X1</f></c></row>";
  const std::string numbers = "<row r=\"2\"><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>";
  struct Case {
    const char* name;
    std::string sheet;
    std::string sheetData;
    std::string says;  // empty: no box
  } cases[] = {
      {"numbers only", "Sheet1", header + numbers, ""},
      {"one of each kind", "Sheet1",
       header + numbers +
           "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"e\"><v>#DIV/0!</v></c>"
           "<c r=\"C3\"><f>A1*2</f></c></row>"
           "<row r=\"7\"><c r=\"C7\" s=\"1\"><v>45366</v></c><c r=\"B7\" "
           "t=\"inlineStr\"><is><t>n/a</t></is></c><c r=\"A7\"><v>5</v></c></row>"
           "<row r=\"8\"><c r=\"A8\"><f>B8</f></c></row>",
       "6 cells of the sheet \"Sheet1\" of {} hold something other than a number (text, a truth "
       "value, an error, a date or time, or a formula whose value was never saved); they were "
       "read as missing ratings: Sheet1!A3, Sheet1!B3, Sheet1!C3, Sheet1!B7, Sheet1!C7 and 1 "
       "more."},
      {"one, on a sheet with a blank in its name", "My sheet",
       header + numbers + "<row r=\"3\"><c r=\"B3\" t=\"b\"><v>0</v></c></row>",
       "1 cell of the sheet \"My sheet\" of {} holds something other than a number (text, a truth "
       "value, an error, a date or time, or a formula whose value was never saved); it was "
       "read as missing ratings: 'My sheet'!B3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.forgetBoxes();
    const std::string path = dir.path() + "cells.xlsx";
    test::writeXlsx(path, {{c.sheet, c.sheetData, ""}});
    open(path);
    ASSERT_TRUE(loaded());
    if (c.says.empty()) {
      EXPECT_TRUE(h.boxes.empty()) << h.boxes[0].text;
    } else {
      std::string says = c.says;
      says.replace(says.find("{}"), 2, path);
      ASSERT_EQ(h.boxes.size(), 1u);
      EXPECT_EQ(h.boxes[0].text, says);
    }
  }
}

// A long workbook name is shortened with its own extension, so it is still read as one.
TEST_F(SpreadsheetImportTest, ALongWorkbookNameKeepsItsExtension) {
  const std::string path = copySheet("mixed.ods", "ratings2024.ODS");
  h.answers.push_back(Answer::Yes);
  open(path);
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(fs::exists(dir.path() + "rating~1.ODS"));
  EXPECT_EQ(app.st.vDataFileName, dir.path() + "rating~1.ODS");
  EXPECT_EQ(app.st.vFileName, "rating~1");
  EXPECT_EQ(app.st.rowCount, 5);
}

}  // namespace
}  // namespace tabrix
