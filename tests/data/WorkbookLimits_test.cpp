// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks that declare far more than they hold, hide sheets, give a cell twice or escape
// characters: each built here from the few elements it is about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/formats/Workbook.h"
#include "support/TestFiles.h"
#include "support/Workbooks.h"

namespace tabrix {
namespace {

// Builds the oversized inputs below, such as a million empty rows, by appending one piece again
// and again; reserving the full length first spares the string from growing over and over during a
// million appends.
std::string repeat(const std::string& piece, long long times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (long long i = 0; i < times; ++i) out += piece;
  return out;
}

// What a sheet declares sizes nothing: the cells that hold values do. A sheet that is
// mostly emptiness, or holds a cell longer than any rating or name, is refused by name;
// the declared range alone (the dimension element) is no reason.
TEST(WorkbookLimits, EmptinessAndOverlongCellsAreRefusedByName) {
  test::TempDir dir;
  // Two valued cells, A1 and B1. They are the "only 2 cells that hold a value" that the first
  // message counts.
  const std::string ratings = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>";
  // A case either names part of the refusal it expects, or leaves that empty and may give the
  // exact tab text it expects to read.
  struct Case {
    const char* name;
    std::string sheetData;
    std::string says;  // empty: read, as text
    std::string text;
  } cases[] = {
      {"blank rows after the data", ratings + repeat("<row/>", 1'100'000),
       "its sheet \"S\" is mostly empty: it declares at least 1048577 empty rows and cells "
       "beside only 2 cells that hold a value.",
       ""},
      {"empty cells in one row", ratings + "<row r=\"2\">" + repeat("<c/>", 1'100'000) + "</row>",
       "its sheet \"S\" is mostly empty", ""},
      {"values at the far corners",
       ratings + "<row r=\"1048576\"><c r=\"XFD1048576\"><v>3</v></c></row>",
       "its sheet \"S\" is mostly empty: its values span A1:XFD1048576 (17179869184 cells), "
       "of which only 3 hold a value.",
       ""},
      {"a cell of 40,000 digits",
       "<row r=\"2\"><c r=\"B2\"><v>" + repeat("7", 40'000) + "</v></c></row>",
       "its sheet \"S\" holds in cell B2 a text of more than 32767 characters, longer than any "
       "rating or name can be.",
       ""},
      {"an inline string as long",
       "<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>" + repeat("x", 32'768) +
           "</t></is></c></row>",
       "holds in cell C3 a text of more than 32767 characters", ""},
      {"a cell as long as a cell can be", "<row><c><v>" + repeat("0", 32'766) + "1</v></c></row>",
       "", "1\n"},
      {"gaps that a rating sheet has", ratings + "<row r=\"40\"><c r=\"AD40\"><v>5</v></c></row>",
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "bomb.xlsx";
    // Each sheet spec gives a name, the sheet data and a state; the empty state leaves the sheet
    // visible.
    test::writeXlsx(path, {{"S", c.sheetData, ""}});
    // An empty sheet name reads the default sheet, which is the only one here.
    const SheetText t = readSheetAsTabText(path, "");
    // A case expected to read checks its text only when it gives one. So the "gaps" case only has
    // to be read without error: its values span A1:AD40, which is 30 × 40 = 1200 cells for 3
    // values.
    if (c.says.empty()) {
      ASSERT_TRUE(t.ok) << t.error;
      if (!c.text.empty()) EXPECT_EQ(t.text, c.text);
    } else {
      EXPECT_FALSE(t.ok);
      // The expected message is looked for as a substring, so a case may quote only its
      // distinctive part. The "far corners" case works out 16384 columns × 1048576 rows =
      // 17179869184 cells.
      EXPECT_NE(t.error.find(c.says), std::string::npos) << t.error;
    }
  }
}

// The same for an .ods, whose repeats declare rows and columns without spelling them out.
TEST(WorkbookLimits, OdsRepeatsOfEmptinessSizeNothing) {
  test::TempDir dir;
  // A single numeric cell holding 4; it is the only kind of value these sheets contain.
  const std::string value = "<table:table-cell office:value-type=\"float\" office:value=\"4\"/>";
  // One element that stands for 16383 empty columns without writing them out.
  const std::string empties = "<table:table-cell table:number-columns-repeated=\"16383\"/>";
  struct Case {
    const char* name;
    std::string rows;
    std::string says;
    std::string text;
  } cases[] = {
      {"empty rows and columns repeated to the sheet's end",
       "<table:table-row>" + value + value + empties +
           "</table:table-row><table:table-row table:number-rows-repeated=\"1048575\">" + empties +
           "</table:table-row>",
       "", "4\t4\n"},
      {"values at the far corners",
       "<table:table-row>" + value + empties +
           "</table:table-row><table:table-row table:number-rows-repeated=\"1048574\">" + empties +
           "</table:table-row><table:table-row><table:table-cell "
           "table:number-columns-repeated=\"16383\"/>" +
           value + "</table:table-row>",
       "its sheet \"T\" is mostly empty: its values span A1:XFD1048576", ""},
  };
  // In the first case, one row element repeated 1048575 times plus the first row makes 1048576
  // rows. Only the two values remain in the text, and the trailing empties are dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "bomb.ods";
    // The third field marks a sheet hidden; here the sheet stays visible.
    test::writeOds(path, {{"T", c.rows, false}});
    const SheetText t = readSheetAsTabText(path, "");
    if (c.says.empty()) {
      ASSERT_TRUE(t.ok) << t.error;
      // Here the text is always compared. In the second case, 1 + 1048574 + 1 rows and 16383 empty
      // columns before the last value put the two values at A1 and XFD1048576.
      EXPECT_EQ(t.text, c.text);
    } else {
      EXPECT_FALSE(t.ok);
      EXPECT_NE(t.error.find(c.says), std::string::npos) << t.error;
    }
  }
}

// Without a name the sheet on show is read when it is a visible worksheet, else the first
// visible one; the hidden ones are marked wherever sheets are listed.
TEST(WorkbookLimits, TheSheetOnShowIsTheDefaultAndHiddenSheetsAreMarked) {
  test::TempDir dir;
  const std::string one = "<row><c><v>1</v></c></row>";
  const std::string two = "<row><c><v>2</v></c></row>";
  const std::string three = "<row><c><v>3</v></c></row>";
  struct Case {
    const char* name;
    std::vector<test::XlsxSheetSpec> sheets;
    // The index of the tab on show, or -1 for none. When the tab on show is very hidden, the first
    // visible sheet is chosen instead, and "veryHidden" is listed with the same "(hidden)" mark.
    int activeTab;
    std::size_t chosen;
    std::vector<std::string> shown;
  } cases[] = {
      {"a hidden first sheet",
       {{"A", one, "hidden"}, {"B", two, ""}, {"C", three, ""}},
       -1,
       1,
       {"A (hidden)", "B", "C"}},
      {"the third on show",
       {{"A", one, ""}, {"B", two, ""}, {"C", three, ""}},
       2,
       2,
       {"A", "B", "C"}},
      {"on show but very hidden",
       {{"A", one, ""}, {"B", two, "veryHidden"}, {"C", three, ""}},
       1,
       0,
       {"A", "B (hidden)", "C"}},
      {"all hidden",
       {{"A", one, "hidden"}, {"B", two, "hidden"}},
       -1,
       0,
       {"A (hidden)", "B (hidden)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "book.xlsx";
    // The active tab is passed along with the sheets; an index of -1 means no sheet is on show.
    test::writeXlsx(path, c.sheets, c.activeTab);
    const SheetList list = listSheets(path);
    ASSERT_TRUE(list.ok) << list.error;
    EXPECT_EQ(list.defaultIndex, c.chosen);
    EXPECT_EQ(shownSheetNames(list), c.shown);
    const SheetText t = readSheetAsTabText(path, "");
    ASSERT_TRUE(t.ok) << t.error;
    // When every sheet is hidden, index 0 is read anyway, so the text is "1".
    EXPECT_EQ(t.text, std::to_string(c.chosen + 1) + "\n");
    EXPECT_EQ(t.sheetName, list.names[c.chosen]);
  }
  const std::string path = dir.path() + "book.ods";
  // In .ods specs the third field is a hidden flag; here A is hidden and B is visible.
  test::writeOds(path, {{"A",
                         "<table:table-row><table:table-cell office:value-type=\"float\" "
                         "office:value=\"1\"/></table:table-row>",
                         true},
                        {"B",
                         "<table:table-row><table:table-cell office:value-type=\"float\" "
                         "office:value=\"2\"/></table:table-row>",
                         false}});
  const SheetList list = listSheets(path);
  EXPECT_EQ(shownSheetNames(list), (std::vector<std::string>{"A (hidden)", "B"}));
  EXPECT_EQ(list.defaultIndex, 1u);
  EXPECT_EQ(readSheetAsTabText(path, "").text, "2\n");
  // An unknown name is refused, and the message lists every sheet, keeping the hidden mark.
  EXPECT_EQ(findSheet(list.names, "Z", list.hidden).error,
            "it has no sheet named \"Z\" (its sheets: \"A\" (hidden), \"B\").");
  // The fourth argument names the sheet on show. With both sheets visible, it alone makes B the
  // default.
  test::writeOds(path, {{"A", "", false}, {"B", "", false}}, "B");
  EXPECT_EQ(listSheets(path).defaultIndex, 1u);
}

// A cell or a row given twice is damage, whichever of the two holds a value; rows and cells
// out of their order but each given once are read. Strings decode their _xHHHH_ escapes.
TEST(WorkbookLimits, CellsGivenTwiceAreDamageAndEscapesAreDecoded) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string sheetData;
    std::string says;  // empty: read as text
    std::string text;
  } cases[] = {
      {"a cell twice", "<row r=\"7\"><c r=\"C7\"><v>1</v></c><c r=\"C7\"><v>2</v></c></row>",
       "it is damaged (its sheet \"S\" gives cell C7 twice).", ""},
      {"a cell twice, first empty",
       "<row r=\"2\"><c r=\"B2\"/><c r=\"A2\"><v>1</v></c>"
       "<c r=\"B2\"><v>2</v></c></row>",
       "gives cell B2 twice", ""},
      {"a row twice", "<row r=\"3\"><c><v>1</v></c></row><row r=\"1\"/><row r=\"3\"/>",
       "it is damaged (its sheet \"S\" gives row 3 twice).", ""},
      {"out of order, each once",
       "<row r=\"2\"><c r=\"B2\"><v>4</v></c><c r=\"A2\"><v>3</v></c></row>"
       "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
       "", "1\t\n3\t4\n"},
      {"escapes",
       "<row><c t=\"inlineStr\"><is><t>a_x0001_b</t></is></c>"
       "<c t=\"s\"><v>0</v></c><c t=\"str\"><v>_x005F_x0037_</v></c>"
       "<c t=\"inlineStr\"><is><r><t>_xD83D__xDE00_</t></r></is></c>"
       "<c t=\"inlineStr\"><is><t>_x0000__xd800_x_x12_</t></is></c></row>",
       "",
       "a\x01"
       "b\t7\t_x0037_\t\xF0\x9F\x98\x80\t\xEF\xBF\xBD\xEF\xBF\xBDx_x12_\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "twice.xlsx";
    // The -1 gives no active tab. The shared-strings table holds one entry, "_x0037_", which cells
    // typed "s" with value 0 refer to.
    test::writeXlsx(path, {{"S", c.sheetData, ""}}, -1, {"_x0037_"});
    const SheetText t = readSheetAsTabText(path, "");
    if (c.says.empty()) {
      ASSERT_TRUE(t.ok) << t.error;
      // In the out-of-order case, row 1 gets an empty second field ("1\t") so that both rows have
      // the width of the widest.
      EXPECT_EQ(t.text, c.text);
    } else {
      EXPECT_FALSE(t.ok);
      EXPECT_NE(t.error.find(c.says), std::string::npos) << t.error;
    }
  }
}

}  // namespace
}  // namespace tabrix
