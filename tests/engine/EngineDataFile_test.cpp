// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "engine/EngineDataFile.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/TestFiles.h"

namespace tabrix {
namespace {

using test::fixturePath;
using test::readFile;

// Values are given row by row, with 1-based rows and columns. The list must hold rows × cols
// numbers, because the iterator is advanced once per cell without a check.
void fill(AnalysisState& st, int rows, int cols, std::initializer_list<int> values) {
  st.rowCount = static_cast<std::int16_t>(rows);
  st.colCount = static_cast<std::int16_t>(cols);
  st.Ratings.reset(rows, cols);
  auto v = values.begin();
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) st.Ratings.at(r, c) = static_cast<std::int16_t>(*v++);
}

std::string engineData(const AnalysisState& st) {
  std::ostringstream out;
  writeEngineData(st, out);
  return out.str();
}

// Observers are rows: observer 1 gives stimulus 1 a 10 and stimulus 2 a missing rating.
void threeByTwo(AnalysisState& st) {
  // Written out, each line is one stimulus and each field one observer. So the first line is 10, 3
  // and -1000, each right-aligned in five columns.
  fill(st, 3, 2, {10, 9999, 3, 0, -1000, 9998});
}

TEST(EngineData, HandWrittenFiles) {
  AnalysisState st;
  threeByTwo(st);
  EXPECT_EQ(engineData(st), readFile(fixturePath("engine/three_by_two.dat")));
  st.vTransposedSwitch = true;
  EXPECT_EQ(engineData(st), readFile(fixturePath("engine/three_by_two_transposed.dat")));

  AnalysisState pad;
  // One stimulus and 11 observers give a single line of 11 five-column fields, mixing widths and
  // signs.
  fill(pad, 11, 1, {7, 42, -3, 250, -15, 9999, -100, -1234, 32767, -9999, 0});
  EXPECT_EQ(engineData(pad), readFile(fixturePath("engine/padding.dat")));
}

TEST(EngineData, FieldsKeepFiveColumns) {
  EXPECT_EQ(engineField(-9999), "-9999");
  EXPECT_EQ(engineField(32767), "32767");
  EXPECT_EQ(engineField(9998), " 9998");
  // A value is right-aligned in five columns; -9999 and 32767 fill them exactly.
  EXPECT_EQ(engineField(0), "    0");
  // Six characters would shift the line; the import keeps such values out.
  EXPECT_EQ(engineField(-10000), " 9999");
  EXPECT_EQ(engineField(-32768), " 9999");
}

// The writer works in blocks; compare it with the plain definition on shapes around the
// block sizes, both orientations.
TEST(EngineData, MatchesThePlainDefinitionOnAnyShape) {
  // A fixed seed makes the random ratings, and so the test, the same on every run.
  std::mt19937 rng(7);
  // The range keeps every value within five columns, so "%5d" and the writer must agree.
  std::uniform_int_distribution<int> value(-9999, 32767);
  // Shapes of 1, 65, 129, 130, 200 and 300 along each side fall on both sides of the writer's
  // block sizes.
  const std::pair<int, int> shapes[] = {{1, 1}, {1, 130}, {130, 1}, {65, 129}, {200, 3}, {3, 300}};
  for (auto [rows, cols] : shapes) {
    AnalysisState st;
    st.Ratings.reset(rows, cols);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) st.Ratings.at(r, c) = static_cast<std::int16_t>(value(rng));
    for (bool transposed : {false, true}) {
      st.vTransposedSwitch = transposed;
      // Normally a stimulus is a column; transposed, it is a row.
      const int stimuli = transposed ? rows : cols, observers = transposed ? cols : rows;
      std::string expected;
      char field[8];
      for (int s = 1; s <= stimuli; ++s) {
        for (int o = 1; o <= observers; ++o) {
          // A stimulus's line lists its rating from every observer, in observer order.
          std::snprintf(field, sizeof field, "%5d",
                        transposed ? st.Ratings.at(s, o) : st.Ratings.at(o, s));
          expected += field;
        }
        expected += "\r\n";
      }
      EXPECT_EQ(engineData(st), expected) << rows << "x" << cols << " " << transposed;
    }
  }
  AnalysisState none;
  // A state with no ratings writes no bytes, not even an empty line.
  EXPECT_EQ(engineData(none), "");
}

struct CommitTest : testing::Test {
  test::FakeHost fake;
  MainLogic app{fake.host()};
  test::TempDir dir;
  void SetUp() override {
    threeByTwo(app.st);
    app.st.vFileName = "SITE1";
    app.st.vLastPath = dir.path();
    app.st.vDatFileName = dir.path() + "SITE1.dat";
  }
  // Reads a page field's current text by name.
  std::string text(const std::string& field) { return app.frmMain[field].text(); }
};

TEST_F(CommitTest, PutsTheDefaultsAndWritesTheFile) {
  // "3" is typed into the conditions field, but committing resets it to 1 while con2name keeps
  // "late". Only the fields of the first condition and the remarks get defaults.
  app.frmMain["conditions"].setText("3");
  app.frmMain["rem3"].setText("0.5");
  app.frmMain["con2name"].setText("late");
  const WriteResult r = commitDataPage(app);
  EXPECT_TRUE(r.ok) << r.error;
  // con1to is 2, the number of stimuli, which here is the two columns. names takes vFileName and
  // path takes vLastPath.
  const std::pair<const char*, std::string> expected[] = {
      {"conditions", "1"}, {"con1name", "baseline"},
      {"con1from", "1"},   {"con1to", "2"},
      {"rem1", "5"},       {"rem2", "5"},
      {"rem3", "-.7"},     {"rem4", "2"},
      {"names", "SITE1"},  {"path", dir.path()},
      {"con2name", "late"}};
  for (const auto& [field, value] : expected) EXPECT_EQ(text(field), value) << field;
  EXPECT_EQ(readFile(app.st.vDatFileName), readFile(fixturePath("engine/three_by_two.dat")));
  EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(CommitTest, TransposedCountsStimuliAlongTheRows) {
  app.st.vTransposedSwitch = true;
  EXPECT_TRUE(commitDataPage(app).ok);
  // Transposed, the three rows are the stimuli, so the default condition ends at 3.
  EXPECT_EQ(text("con1to"), "3");
  EXPECT_EQ(readFile(app.st.vDatFileName),
            readFile(fixturePath("engine/three_by_two_transposed.dat")));
}

TEST_F(CommitTest, ScalePresets) {
  struct Case {
    int maxval, minval;
    int first;  // -1: no preset
  };
  // A maximum of 10 with a minimum of 1 presets the scale to 1..10, and 9 with 0 presets it to
  // 0..9. Ranges 7/1 and 10/0 leave all ten fields as typed ("20"), and inres empty.
  for (const Case c : {Case{10, 1, 1}, Case{9, 0, 0}, Case{7, 1, -1}, Case{10, 0, -1}}) {
    for (int k = 1; k <= 10; ++k) app.frmMain["in" + std::to_string(k)].setText("20");
    app.frmMain["inres"].setText("");
    app.st.maxval = static_cast<std::int16_t>(c.maxval);
    app.st.minval = static_cast<std::int16_t>(c.minval);
    // The result is not checked here; only the fields are.
    commitDataPage(app);
    EXPECT_EQ(text("inres"), c.first < 0 ? "" : "10") << c.maxval << "/" << c.minval;
    // The output scale field always mirrors the input one, preset or not.
    EXPECT_EQ(text("outres"), text("inres"));
    for (int k = 1; k <= 10; ++k)
      EXPECT_EQ(text("in" + std::to_string(k)),
                c.first < 0 ? "20" : std::to_string(c.first + k - 1));
  }
}

TEST_F(CommitTest, AgainAfterAChangeRewritesTheFileAndTheDefaults) {
  ASSERT_TRUE(commitDataPage(app).ok);
  app.frmMain["conditions"].setText("2");
  app.st.Ratings.at(1, 2) = 4;  // a new missing value read the file again
  // A second commit puts the defaults back, overwriting the "2" typed in, and writes the file
  // again with the changed rating.
  ASSERT_TRUE(commitDataPage(app).ok);
  EXPECT_EQ(text("conditions"), "1");
  // The changed rating (1,2) = 4 is the first field of the second stimulus line.
  EXPECT_EQ(readFile(app.st.vDatFileName), "   10    3-1000\r\n    4    0 9998\r\n");
}

TEST_F(CommitTest, AFailedWriteIsReportedToTheCallerOnly) {
  const std::string blocker = dir.write("blocker", "x");
  app.st.vDatFileName = blocker + "/SITE1.dat";
  const WriteResult r = commitDataPage(app);
  // The error comes back to the caller without any message box.
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(fake.boxes.empty());
  // The default con1name "baseline" is not put, so fields change only after the file has been
  // written.
  EXPECT_EQ(text("con1name"), "") << "no field changes when the file is not written";
}

}  // namespace
}  // namespace tabrix
