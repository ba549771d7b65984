// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/NumericText.h"
#include "data/DataPage.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/Faults.h"
#include "support/TestFiles.h"

namespace tabrix {
namespace {

using Rows = std::vector<std::vector<int>>;

// The matrix as rows of the fields each line had (cells past a short line left out).
Rows readRows(const RatingMatrix& m) {
  Rows rows;
  for (int r = 1; r <= m.rows(); ++r) {
    std::vector<int> row;
    // Stops at fieldsRead(r), not cols(), so a row keeps only the fields its line had:
    // "1,2,3\n4\n" reads as {{1,2,3},{4}} and an empty line gives an empty row, while cells past a
    // short line are left out of the comparison.
    for (int c = 1; c <= m.fieldsRead(r); ++c) row.push_back(m.at(r, c));
    rows.push_back(row);
  }
  return rows;
}

// One file and what it should yield: rows as readRows gives them, colCount the widest line, labels
// whether the first line was taken as a header, names checked only when it was, and the expected
// maxval and minval.
struct ParseCase {
  const char* what;
  std::string bytes;
  bool comma;
  std::string missing;
  Rows rows;
  int colCount;
  bool labels;
  std::vector<std::string> names;
  // The expected range is not always the data's own extremes: "12,20" expects a minval of 10 and
  // "-3,-5" a maxval of 0, while "2,7\n5,3" keeps 7 and 2.
  int maxval, minval;
};

TEST(ParseDataFile, TableOfFiles) {
  // Cells read as 9999 for a field equal to the missing text, an empty field, a quoted number or
  // text such as "Obs". The missing text is compared as written, so with "-1" the fields " -1" and
  // "-1.0" are the number -1. A first line with a number in it, like "Obs,1,2,3", is data and not
  // a header.
  const std::vector<ParseCase> cases = {
      {"header line",
       "Site,A,B,C\r\n1,2,3,4\r\n5,6,7,8\r\n",
       true,
       "x",
       {{1, 2, 3, 4}, {5, 6, 7, 8}},
       4,
       true,
       {"Site", "A", "B", "C"},
       8,
       1},
      {"a first line with a number is data",
       "Obs,1,2,3\n4,5,6,7",
       true,
       "x",
       {{9999, 1, 2, 3}, {4, 5, 6, 7}},
       4,
       false,
       {},
       7,
       1},
      {"missing text compared exactly",
       "-1, -1,-1.0,-1",
       true,
       "-1",
       {{9999, -1, -1, 9999}},
       4,
       false,
       {},
       0,
       -1},
      {"empty and quoted fields",
       "1,,\"3\",3,",
       true,
       "x",
       {{1, 9999, 9999, 3, 9999}},
       5,
       false,
       {},
       3,
       1},
      {"quotes do not protect a delimiter",
       "\"1,2\",5",
       true,
       "x",
       {{9999, 9999, 5}},
       3,
       false,
       {},
       5,
       5},
      {"halves go to the even neighbour",
       "4.5,5.5,2.5,-2.5,3.5",
       true,
       "x",
       {{4, 6, 2, -2, 4}},
       5,
       false,
       {},
       6,
       -2},
      {"lines of different lengths", "1,2,3\n4\n", true, "x", {{1, 2, 3}, {4}}, 3, false, {}, 4, 1},
      {"an empty line in the middle is a data row",
       "1,2\n\n3,4",
       true,
       "x",
       {{1, 2}, {}, {3, 4}},
       2,
       false,
       {},
       4,
       1},
      {"range of 2 to 7", "2,7\n5,3", true, "x", {{2, 7}, {5, 3}}, 2, false, {}, 7, 2},
      {"range of 12 to 20", "12,20", true, "x", {{12, 20}}, 2, false, {}, 20, 10},
      {"negative values only", "-3,-5", true, "x", {{-3, -5}}, 2, false, {}, 0, -5},
      {"a literal 9999 counts for the range",
       "9999,3",
       true,
       "x",
       {{9999, 3}},
       2,
       false,
       {},
       9999,
       3},
      {"CR LF, CR and LF each end a line",
       "1\r2\n3\r\n4",
       true,
       "x",
       {{1}, {2}, {3}, {4}},
       1,
       false,
       {},
       4,
       1},
      {"CR alone throughout", "1,2\r3,4\r", true, "x", {{1, 2}, {3, 4}}, 2, false, {}, 4, 1},
      {"LF CR is two line ends", "1\n\r2", true, "x", {{1}, {}, {2}}, 1, false, {}, 2, 1},
      {"a final line end adds no line", "1\n2\n", true, "x", {{1}, {2}}, 1, false, {}, 2, 1},
      {"a blank last line does count", "1\n\n", true, "x", {{1}, {}}, 1, false, {}, 1, 1},
      {"a byte-order mark is skipped",
       "\xEF\xBB\xBFname,b\n1,2",
       true,
       "x",
       {{1, 2}},
       2,
       true,
       {"name", "b"},
       2,
       1},
      // Names go into the control file, the report and the results file: a control character
      // becomes a blank, and the marks that reorder text are dropped.
      {"control characters in a name become blanks",
       "a\x01"
       "b\tc\x1F\x7F\td\x0B\n1\t2\t3",
       false,
       "x",
       {{1, 2, 3}},
       3,
       true,
       {"a b", "c  ", "d "},
       3,
       1},
      {"bidirectional overrides, isolates and marks are dropped",
       "\xE2\x80\xAEgpj.exe,x\xE2\x81\xA6y\xE2\x81\xA9,\xE2\x80\x8F\xD8\x9Cz\xC3\xA9\n1,2,3",
       true,
       "x",
       {{1, 2, 3}},
       3,
       true,
       {"gpj.exe", "xy", "z\xC3\xA9"},
       3,
       1},
      {"an empty first line is a header without names",
       "\n1,2\n3,4",
       true,
       "x",
       {{1, 2}, {3, 4}},
       2,
       true,
       {},
       4,
       1},
      {"a header shorter than the data", "a\n1,2,3", true, "x", {{1, 2, 3}}, 3, true, {"a"}, 3, 1},
      {"tab-delimited: commas are ordinary", "1,5\t2", false, "x", {{9999, 2}}, 2, false, {}, 2, 2},
      {"numeric forms",
       "\t 7 \t+3\t1e1\t0x10\t007\t0000000000012\t-0\t.5\t1.\t-",
       false,
       "",
       {{9999, 7, 3, 10, 9999, 7, 12, 0, 0, 1, 9999}},
       11,
       false,
       {},
       12,
       0},
      {"an empty missing-value text", "1,,2", true, "", {{1, 9999, 2}}, 3, false, {}, 2, 1},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    ParsedData d;
    // The file name does not choose the delimiter here; c.comma does, which is how the
    // tab-delimited case splits "1,5\t2" at the tab although the name is "f.csv".
    ImportResult r = parseDataFile(c.bytes, c.comma, c.missing, "f.csv", d);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(readRows(d.ratings), c.rows);
    // rowCount counts every line, empty ones included, and the matrix is sized rowCount by
    // colCount.
    EXPECT_EQ(d.rowCount, static_cast<int>(c.rows.size()));
    EXPECT_EQ(d.ratings.rows(), d.rowCount);
    EXPECT_EQ(d.colCount, c.colCount);
    EXPECT_EQ(d.ratings.cols(), d.colCount);
    EXPECT_EQ(d.labels, c.labels);
    if (c.labels) {
      EXPECT_EQ(d.headerNames, c.names);
    }
    EXPECT_EQ(d.maxval, c.maxval);
    EXPECT_EQ(d.minval, c.minval);
  }
}

// Row 2 is empty and row 3 has one field, so row 2 and columns 2 and 3 of row 3 hold 9999 without
// being read; filled() tells such cells from read ones, and they stay out of the range, unlike the
// literal 9999 in the table above.
TEST(ParseDataFile, CellsALineDidNotFillAreMissing) {
  ParsedData d;
  ASSERT_TRUE(parseDataFile("1,2,3\n\n4", true, "x", "f", d).ok);
  EXPECT_EQ(d.ratings.at(2, 1), 9999);
  EXPECT_EQ(d.ratings.at(3, 2), 9999);
  EXPECT_EQ(d.ratings.at(3, 3), 9999);
  EXPECT_FALSE(d.ratings.filled(3, 2));
  EXPECT_TRUE(d.ratings.filled(3, 1));
  EXPECT_EQ(d.maxval, 4) << "never counted for the range";
}

// Fields that hold something that is not a number: none of them at all is a refusal, more
// than half of the filled fields a warning that says how many.
TEST(ParseDataFile, FieldsThatAreNotNumbers) {
  // As the cases show: a file whose only fields are empty or the missing value is refused; text in
  // more than half of the counted fields brings a warning, exactly half none. Empty fields, the
  // missing value and a header line are not counted, and a literal 9999 is a number, so "1,,,-1,x"
  // counts 1 of 2.
  const struct {
    const char* what;
    std::string bytes;
    const char* refused;  // a text of the refusal, or nullptr
    const char* warned;   // a text of the warning, or nullptr (none)
  } cases[] = {
      {"only the missing value and empty fields", "-1,,-1\n,-1,", "none of its data fields",
       nullptr},
      {"half are text", "1,x\n2,y", nullptr, nullptr},
      {"more than half are text", "1,x,y", nullptr, "2 of the 3 data fields"},
      {"empty fields and the missing value are not counted", "1,,,-1,x", nullptr, nullptr},
      {"a literal 9999 is a number", "9999,9999,x,y,z", nullptr, "3 of the 5 data fields"},
      {"a header line is not counted", "a,b,c\n1,2,x", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParsedData d;
    const ImportResult r = parseDataFile(c.bytes, true, "-1", "/d/f.csv", d);
    if (c.refused) {
      EXPECT_FALSE(r.ok);
      EXPECT_TRUE(r.refused);
      EXPECT_NE(r.error.find(c.refused), std::string::npos) << r.error;
      // A refused file yields no data to check, so the case ends here.
      continue;
    }
    ASSERT_TRUE(r.ok) << r.error;
    if (c.warned) {
      EXPECT_NE(r.warning.find(c.warned), std::string::npos) << r.warning;
      // The warning names the path exactly as it was passed in.
      EXPECT_NE(r.warning.find("/d/f.csv"), std::string::npos) << r.warning;
    } else {
      EXPECT_EQ(r.warning, "");
    }
  }
}

// Header names reach every display as UTF-8: a Latin-1 export is read as Latin-1.
TEST(ParseDataFile, HeaderNamesThatAreNotUtf8AreReadAsLatin1) {
  // Each name is judged on its own: a valid UTF-8 name is kept as it is, and a name with any
  // invalid sequence is re-encoded whole as Latin-1, so "\xC3\x28x" becomes "\xC3\x83(x": each
  // byte at or above 0x80 turns into two and ASCII stays one.
  ParsedData d;
  ASSERT_TRUE(
      parseDataFile("Caf\xE9,Z\xC3\xBCrich,\xC3\x28x,\xED\xA0\x80,\xF0\x9F\x99\x82\n1,2,3,4,5",
                    true, "x", "f", d)
          .ok);
  EXPECT_EQ(d.headerNames,
            (std::vector<std::string>{"Caf\xC3\xA9", "Z\xC3\xBCrich", "\xC3\x83(x",
                                      "\xC3\xAD\xC2\xA0\xC2\x80", "\xF0\x9F\x99\x82"}));
}

std::string repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(ParseDataFile, RefusedFilesNameTheFileLineAndField) {
  // "1" and 32766 times ",1" make 32767 fields, one over the limit.
  const std::string wideLine = "1" + repeated(",1", 32766);  // 32767 fields
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> says;
  } cases[] = {
      {"empty file", "", {"empty"}},
      {"header only", "a,b\r\n", {"only a header line"}},
      {"no field anywhere", "\n\n", {"every line of it is empty"}},
      {"too large", "1,40000", {"line 1, field 2", "\"40000\"", "-9999 to 32767"}},
      {"too small", "a,b\n1,2\n3,-10000", {"line 3, field 2", "-10000"}},
      {"rounds past the top", "32767.5", {"line 1, field 1", "32768"}},
      {"rounds past the bottom", "1\n-9999.5", {"line 2, field 1", "-10000"}},
      {"beyond a double", "1,1e400", {"line 1, field 2"}},
      {"too many data lines", repeated("1\n", 32767), {"line 32767", "32766 data lines"}},
      {"too many data lines after a header", "h\n" + repeated("1\n", 32767), {"line 32768"}},
      {"too many fields", "1\n" + wideLine, {"line 2", "field 32767"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParsedData d;
    // Every refusal names the path as given, besides any line and field.
    ImportResult r = parseDataFile(c.bytes, true, "x", "/data/site.csv", d);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("/data/site.csv"), std::string::npos) << r.error;
    for (const std::string& s : c.says) EXPECT_NE(r.error.find(s), std::string::npos) << r.error;
  }
}

// Each limit itself is taken: 32766 lines, 32766 fields, 32767.4 rounding down to 32767 and
// -9999.4 up to -9999.
TEST(ParseDataFile, TheLimitsThemselvesAreAccepted) {
  ParsedData d;
  ASSERT_TRUE(parseDataFile(repeated("1\n", 32766), true, "x", "f", d).ok);
  EXPECT_EQ(d.rowCount, 32766);
  ASSERT_TRUE(parseDataFile("1" + repeated(",1", 32765), true, "x", "f", d).ok);
  EXPECT_EQ(d.colCount, 32766);
  // -9998.5 lies halfway and goes to its even neighbour -9998, so it stays in range where -9999.5
  // would not.
  ASSERT_TRUE(parseDataFile("32767,-9999,32767.4,-9999.4,-9998.5", true, "x", "f", d).ok);
  EXPECT_EQ(readRows(d.ratings), (Rows{{32767, -9999, 32767, -9999, -9998}}));
}

// The integer shortcut must read every field exactly as the one numeric reader does.
TEST(ParseDataFile, EveryFieldReadsAsTheNumericReaderSays) {
  // The fixed seed gives the same 20000 random fields on every run; each is 1 to 7 characters of
  // digits, signs, point, exponent, blank or x, added to hand-picked edge cases.
  std::mt19937 rng(12345);
  const std::string alphabet = "0123456789+-.eE x";
  std::vector<std::string> fields = {"0",     "-0",    "+0",    "123456789", "1234567890",
                                     "32767", "32768", "-9999", "-10000",    "99999999999",
                                     "+",     "-",     "1e4",   "1e5",       "5e-1",
                                     "05",    " 5",    "5 ",    "1.5e1",     "-.5"};
  for (int i = 0; i < 20000; ++i) {
    std::string f;
    const int len = 1 + static_cast<int>(rng() % 7);
    for (int j = 0; j < len; ++j) f += alphabet[rng() % alphabet.size()];
    fields.push_back(f);
  }
  for (const std::string& f : fields) {
    ParsedData d;
    // A numeric first line, so the field is always read as data.
    ImportResult r = parseDataFile("0\n" + f, true, "missing", "f", d);
    // numericValueOrLimit is the reference: no value means the field must be stored as 9999;
    // otherwise its half-even rounding decides between a refusal outside -9999 to 32767 and that
    // exact value in cell (2,1).
    std::optional<double> v = numericValueOrLimit(f);
    if (!v) {
      ASSERT_TRUE(r.ok) << f;
      EXPECT_EQ(d.ratings.at(2, 1), 9999) << "[" << f << "]";
      continue;
    }
    const double rounded = roundHalfEven(*v);
    if (rounded < -9999 || rounded > 32767) {
      EXPECT_FALSE(r.ok) << "[" << f << "]";
    } else {
      ASSERT_TRUE(r.ok) << "[" << f << "] " << r.error;
      EXPECT_EQ(d.ratings.at(2, 1), static_cast<int>(rounded)) << "[" << f << "]";
    }
  }
}

// loadDataFile against a logic object, as the Data page calls it.
class LoadDataFileTest : public ::testing::Test {
 protected:
  test::FakeHost h;
  MainLogic app{h.host()};
  test::TempDir dir;

  // Sets the names the Data page would set before the call; vLastPath is the temporary folder,
  // where the derived file names must land.
  ImportResult load(const std::string& path, const std::string& fileName) {
    app.st.vDataFileName = path;
    app.st.vFileName = fileName;
    app.st.vLastPath = dir.path();
    return loadDataFile(app, path);
  }
};

TEST_F(LoadDataFileTest, FillsTheAnalysisNamesAndPage) {
  std::string path = dir.path() + "sites.csv";
  // The fixture is copied so it is read from the temporary folder, next to where the derived names
  // point.
  std::filesystem::copy_file(test::fixturePath("import/sites.csv"), path);
  int refills = 0;
  app.grid.refilled = [&] { ++refills; };
  // Set before the load to show that an import turns transposition off.
  app.st.vTransposedSwitch = true;
  // Captured to check that the load raises the generation exactly once.
  const auto generation = app.grid.generation;
  app.MissingValueText = "-1";

  ImportResult r = load(path, "sites.csv");
  ASSERT_TRUE(r.ok) << r.error;
  const AnalysisState& st = app.st;
  EXPECT_EQ(st.rowCount, 3);
  EXPECT_EQ(st.colCount, 4);
  EXPECT_TRUE(st.Labels);
  EXPECT_EQ(st.HeaderNames, (std::vector<std::string>{"Site", "A", "B", "C"}));
  // The header gives the names and three data lines remain, the last of them with three fields.
  EXPECT_EQ(readRows(st.Ratings), (Rows{{1, 2, 3, 4}, {5, 6, 9999, 8}, {7, 9999, 10}}));
  EXPECT_EQ(st.maxval, 9999);
  EXPECT_EQ(st.minval, 1);
  EXPECT_FALSE(st.vTransposedSwitch);
  // vFileName loses its extension, and each derived name is that stem with its own extension in
  // vLastPath.
  EXPECT_EQ(st.vFileName, "sites");
  EXPECT_EQ(st.vDatFileName, dir.path() + "sites.dat");
  EXPECT_EQ(st.vOutFileName, dir.path() + "sites.out");
  EXPECT_EQ(st.vSavFileName, dir.path() + "sites.sav");
  EXPECT_EQ(st.vTbxFileName, dir.path() + "sites.tbx");
  EXPECT_EQ(st.vRunFileName, dir.path() + "sites.run");
  // inmis shows 9999, the value missing cells are stored as, not the "-1" missing text.
  EXPECT_EQ(app.frmMain["inmis"].text(), "9999");
  EXPECT_EQ(app.frmMain["lblObNum"].text(), "3");
  EXPECT_EQ(app.frmMain["lblStimNum"].text(), "4");
  EXPECT_TRUE(app.frmMain["MSFlexGrid1"].visible());
  EXPECT_TRUE(app.frmMain["mnuFile"].enabled());
  for (const char* tb : {"tbOpen", "tbSave", "tbBack", "tbForward", "tbHelp"}) {
    EXPECT_TRUE(app.frmMain[tb].enabled()) << tb;
  }
  // The grid is refilled once through its callback and not marked redrawn, its generation one
  // higher, and no message box appears.
  EXPECT_FALSE(app.grid.redrawn);
  EXPECT_EQ(app.grid.generation, generation + 1);
  EXPECT_EQ(refills, 1);
  EXPECT_TRUE(h.boxes.empty());
}

TEST_F(LoadDataFileTest, DelimiterAndNamesFollowTheFileNamesOwnExtension) {
  // A folder named like a .csv file changes nothing: a .txt file is read at tabs.
  std::filesystem::create_directory(dir.path() + "in.csv");
  std::string path = dir.path() + "in.csv/data.txt";
  std::ofstream(path) << "1,2\t3\n";
  ASSERT_TRUE(load(path, "data.txt").ok);
  EXPECT_EQ(app.st.colCount, 2);
  // Derived names use the file name's stem in vLastPath, not the folder that holds the data file.
  EXPECT_EQ(app.st.vDatFileName, dir.path() + "data.dat");

  path = dir.write("SITE1.TXT", "1,2\t3\n");
  // The extension is matched whatever its case: .TXT reads at tabs, .CSV at commas.
  ASSERT_TRUE(load(path, "SITE1.TXT").ok);
  EXPECT_EQ(app.st.colCount, 2);
  EXPECT_EQ(app.st.vDatFileName, dir.path() + "SITE1.dat");

  path = dir.write("D.CSV", "1,2\t3\n");
  ASSERT_TRUE(load(path, "D.CSV").ok);
  EXPECT_EQ(app.st.colCount, 2);
  // "1,2\t3" gives two fields at either delimiter, so colCount alone cannot tell them apart; cell
  // (1,1) being 1 can, since at tabs "1,2" is text and reads 9999.
  EXPECT_EQ(app.st.Ratings.at(1, 1), 1);
  EXPECT_EQ(app.st.vRunFileName, dir.path() + "D.run");
}

// A load without a header clears Labels but keeps the previous header's names.
TEST_F(LoadDataFileTest, HeaderNamesOutliveAnImportWithoutHeader) {
  ASSERT_TRUE(load(dir.write("a.csv", "x,y\n1,2\n"), "a.csv").ok);
  ASSERT_TRUE(load(dir.write("b.csv", "1,2\n"), "b.csv").ok);
  EXPECT_FALSE(app.st.Labels);
  EXPECT_EQ(app.st.HeaderNames, (std::vector<std::string>{"x", "y"}));
}

TEST_F(LoadDataFileTest, AFailedImportLeavesThePreviousAnalysisAsItWas) {
  ASSERT_TRUE(load(dir.write("good.csv", "a,b,c\n1,2,3\n4,5\n"), "good.csv").ok);
  // Transposing first sets state a failed import must leave alone: vTransposedSwitch true and the
  // grid marked redrawn.
  app.frmMain["btnTranspose"].setVisible(true);
  app.frmMain["btnTranspose"].click();
  const std::vector<int> cells = {app.st.Ratings.at(1, 1), app.st.Ratings.at(2, 3)};
  const AnalysisState before = [&] {
    AnalysisState copy;
    copy.rowCount = app.st.rowCount;
    copy.colCount = app.st.colCount;
    copy.Labels = app.st.Labels;
    copy.HeaderNames = app.st.HeaderNames;
    copy.maxval = app.st.maxval;
    copy.minval = app.st.minval;
    copy.vFileName = app.st.vFileName;
    copy.vDatFileName = app.st.vDatFileName;
    copy.vRunFileName = app.st.vRunFileName;
    return copy;
  }();
  const auto generation = app.grid.generation;
  // Selects from (1,1) to past the data; cells are tab-separated and rows CR-separated, showing
  // the transposed 3 by 2 grid with the unfilled cell empty.
  app.grid.row1 = app.grid.col1 = 1;
  app.grid.row2 = app.grid.col2 = 99;
  const std::string grid = gridSelectionText(app);
  ASSERT_EQ(grid, "1\t4\r2\t5\r3\t");

  const std::string bad = dir.write("bad.csv", "1,2\n3,4\n5,70000\n");
  // An out-of-range value, an empty file, a header alone, a folder and a path that does not exist.
  const std::vector<std::string> failing = {bad, dir.write("empty.csv", ""),
                                            dir.write("head.csv", "a,b\n"), dir.path(),
                                            dir.path() + "absent.csv"};
  for (const std::string& path : failing) {
    SCOPED_TRACE(path);
    ImportResult r = load(path, "whatever.csv");
    // load() overwrote vFileName, so it is set back as the caller does after a failure; every
    // other field checked must be left untouched by loadDataFile itself.
    app.st.vFileName = "good";  // what the caller puts back
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_EQ(app.st.rowCount, before.rowCount);
    EXPECT_EQ(app.st.colCount, before.colCount);
    EXPECT_EQ(app.st.Labels, before.Labels);
    EXPECT_EQ(app.st.HeaderNames, before.HeaderNames);
    EXPECT_EQ(app.st.maxval, before.maxval);
    EXPECT_EQ(app.st.minval, before.minval);
    EXPECT_EQ(app.st.vDatFileName, before.vDatFileName);
    EXPECT_EQ(app.st.vRunFileName, before.vRunFileName);
    EXPECT_EQ(app.st.Ratings.at(1, 1), cells[0]);
    EXPECT_EQ(app.st.Ratings.at(2, 3), cells[1]);
    EXPECT_TRUE(app.st.vTransposedSwitch);
    EXPECT_TRUE(app.grid.redrawn);
    EXPECT_EQ(app.grid.generation, generation);
    EXPECT_EQ(app.frmMain["lblObNum"].text(), "3");
    EXPECT_EQ(gridSelectionText(app), grid);
  }
  EXPECT_NE(load(bad, "bad.csv").error.find("line 3, field 2"), std::string::npos);
  EXPECT_NE(load(dir.path(), "x").error.find("folder"), std::string::npos);
  // Failures come back in the result and never as message boxes.
  EXPECT_TRUE(h.boxes.empty());
}

// Files no user can read: one that does not open (a local socket) and one that opens but
// fails on the first read (this process's memory at address 0).
TEST_F(LoadDataFileTest, AnUnreadableFileIsReported) {
  const std::string socket = dir.path() + "locked.csv";
  ASSERT_TRUE(test::makeUnopenableFile(socket));
  // Failing to open and failing on the first read both give the same message.
  for (const std::string& path : {socket, std::string("/proc/self/mem")}) {
    ImportResult r = load(path, "locked.csv");
    EXPECT_FALSE(r.ok) << path;
    EXPECT_NE(r.error.find("could not be read"), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace tabrix
