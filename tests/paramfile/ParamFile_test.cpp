// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/AnalysisState.h"
#include "app/Displays.h"
#include "paramfile/ParamFile.h"
#include "support/Faults.h"
#include "support/TestFiles.h"

namespace tabrix {
namespace {

using test::fixturePath;
using test::readFile;

// The parameter members of the state, as one comparable value.
auto params(const AnalysisState& s) {
  // std::tie builds a tuple of references, so EXPECT_EQ compares these members one by one in this
  // order; vCon is left out here and compared through conditions() instead.
  return std::tie(s.vInTitle, s.vNumValues, s.vIn, s.vOutMis, s.vOut, s.vNumConditions, s.vRem1,
                  s.vRem2, s.vRem3, s.vRem4, s.vExOb, s.vExStim, s.vOutDis, s.vOutSav,
                  s.vScatterThresh, s.vComponents, s.vEigenvalue);
}
auto conditions(const AnalysisState& s) {
  std::vector<std::string> v;
  // Each condition is flattened into name, from and to, three strings per entry, so a mismatch
  // shows as a plain difference between two string vectors.
  for (const auto& c : s.vCon) v.insert(v.end(), {c.name, c.from, c.to});
  return v;
}

// The state that full.tbx holds.
AnalysisState fullState() {
  AnalysisState s;
  s.vInTitle = "Sites A, B and C";
  s.vNumValues = 5;
  // Only the first vNumValues slots hold values; the remaining slots stay empty.
  s.vIn = {"1", "2", "3", "4", "5", "", "", "", "", ""};
  s.vOutMis = "9";
  s.vOut = {"-2", "-1", "0", "1", "2", "", "", "", "", ""};
  s.vNumConditions = 2;
  s.vCon[0] = {"baseline", "1", "4"};
  s.vCon[1] = {"late", "3", "4"};
  s.vRem1 = 5;
  s.vRem2 = -5;
  s.vRem3 = "-.7";
  s.vRem4 = 2;
  s.vExOb[0] = "7";
  s.vExOb[1] = "12";
  s.vExStim[0] = "3";
  // displayDefault counts displays from 1 while vOutDis is indexed from 0, hence the k - 1.
  for (int k = 1; k <= kDisplayCount; ++k)
    s.vOutDis[k - 1] = static_cast<std::int16_t>(displayDefault(k));
  s.vOutSav[3] = 1;
  s.vOutSav[13] = 2;
  s.vScatterThresh = ".9";
  s.vComponents = "3";
  s.vEigenvalue = "1";
  return s;
}

// Every member holding something other than the file: shows what a read leaves alone.
AnalysisState otherState() {
  AnalysisState s;
  s.vInTitle = "old";
  s.vNumValues = 7;
  // The fills with "x", 9 and 99 mark every slot, so any member a read does not touch shows up
  // still holding them.
  s.vIn.fill("x");
  s.vOutMis = "x";
  s.vOut.fill("x");
  s.vNumConditions = 4;
  for (auto& c : s.vCon) c = {"x", "x", "x"};
  s.vRem1 = s.vRem2 = s.vRem4 = 99;
  s.vRem3 = "x";
  s.vExOb.fill("x");
  s.vExStim.fill("x");
  s.vOutDis.fill(9);
  s.vOutSav.fill(9);
  s.vScatterThresh = s.vComponents = s.vEigenvalue = "x";
  return s;
}

std::string written(const AnalysisState& s) {
  std::ostringstream out;
  writeParamFile(s, out);
  return out.str();
}

// The default argument gives each call a fresh otherState, so a read that stops early leaves that
// state's marks in whatever it did not reach.
AnalysisState readFrom(const std::string& bytes, AnalysisState s = otherState()) {
  std::istringstream in(bytes);
  readParamFile(s, in);
  return s;
}

TEST(ParamFile, WritesAndReadsTheHandWrittenFile) {
  const std::string golden = readFile(fixturePath("paramfile/full.tbx"));
  // The writer must reproduce the fixture byte for byte, and reading the fixture must give back
  // the same parameters and conditions.
  EXPECT_EQ(written(fullState()), golden);
  const AnalysisState back = readFrom(golden);
  EXPECT_EQ(params(back), params(fullState()));
  EXPECT_EQ(conditions(back), conditions(fullState()));
}

TEST(ParamFile, RoundTrips) {
  AnalysisState s;  // every text empty, every integer 0
  EXPECT_EQ(params(readFrom(written(s))), params(s));
  EXPECT_EQ(conditions(readFrom(written(s))), conditions(s));

  // A title with commas, the two ends of the 16-bit range, and a condition holding a comma, padded
  // spaces and an empty text must all survive writing and reading.
  s = fullState();
  s.vInTitle = "North, South, East, West";
  s.vNumValues = -32768;
  s.vRem1 = 32767;
  s.vRem4 = -1;
  s.vOutDis.fill(2);
  s.vOutSav.fill(2);
  s.vCon[4] = {"a,b", " 1 ", ""};
  EXPECT_EQ(params(readFrom(written(s))), params(s));
  EXPECT_EQ(conditions(readFrom(written(s))), conditions(s));
}

TEST(ParamFile, AFileCutShortLeavesTheRestAsItWas) {
  // The expected state is full.tbx's except the display and save flags and the last three texts,
  // which keep otherState's values because the file ends before them.
  const AnalysisState back = readFrom(readFile(fixturePath("paramfile/first59.tbx")));
  AnalysisState expected = fullState();
  const AnalysisState other = otherState();
  expected.vOutDis = other.vOutDis;
  expected.vOutSav = other.vOutSav;
  expected.vScatterThresh = other.vScatterThresh;
  expected.vComponents = other.vComponents;
  expected.vEigenvalue = other.vEigenvalue;
  EXPECT_EQ(params(back), params(expected));
  EXPECT_EQ(conditions(back), conditions(expected));

  // An empty input changes nothing at all.
  EXPECT_EQ(params(readFrom("")), params(otherState()));
}

// Line 1 is a text item, line 2 an integer item: the readings of lines the writer never
// produces.
TEST(ParamFile, LinesTheWriterNeverProduces) {
  struct Case {
    const char* title;
    const char* count;
    std::string titleRead;
    std::int16_t countRead;
  };
  // Out-of-range counts expect 7 because that is otherState's vNumValues, which the reader leaves
  // in place.
  const Case cases[] = {
      {"\"Test\" trailing", "5", "Test", 5},             // text after the closing quote is ignored
      {"Sites A, B and C", "5", "Sites A, B and C", 5},  // no quotes: the line whole
      {"\"unclosed, text", "5", "unclosed, text", 5},
      {"  \"x\"", "5", "x", 5},
      {"\"\"", "2.5", "", 2},  // a fraction: rounded half to even
      {"\"\"", "3.5", "", 4},
      {"\"\"", "-7.2", "", -7},
      {"\"\"", " 12 abc", "", 12},  // a number followed by other text
      {"\"\"", "abc", "", 0},       // no number: 0
      {"\"\"", "", "", 0},
      {"\"\"", "-", "", 0},
      {"\"\"", "\"5\"", "", 5},  // a number quoted by hand
      {"\"\"", "40000", "", 7},  // out of range: the member keeps its value
      {"\"\"", "-32769", "", 7},
      {"\"\"", "1e9", "", 7},
      {"\"\"", "-32768", "", -32768},
  };
  for (const Case& c : cases) {
    // Each case is a three-line file; the third line checks the reader is still in step after
    // whatever the first two held.
    const AnalysisState s = readFrom(std::string(c.title) + "\r\n" + c.count + "\r\n\"in1\"\r\n");
    EXPECT_EQ(s.vInTitle, c.titleRead) << c.title;
    EXPECT_EQ(s.vNumValues, c.countRead) << c.count;
    EXPECT_EQ(s.vIn[0], "in1") << c.title << " / " << c.count;
  }
}

TEST(ParamFile, AnyLineEndEndsALine) {
  for (const char* eol : {"\r\n", "\r", "\n"}) {
    std::string bytes = written(fullState());
    std::string converted;
    // Each CRLF pair becomes the chosen line end, and the extra ++i skips its LF; for example
    // "a\r\nb" with "\r" becomes "a\rb".
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes.compare(i, 2, "\r\n") == 0) {
        converted += eol;
        ++i;
      } else {
        converted += bytes[i];
      }
    }
    // int(eol[0]) prints 13 or 10, naming the failing line end.
    EXPECT_EQ(params(readFrom(converted)), params(fullState())) << int(eol[0]);
  }
  // A last line without its line end still counts.
  std::string bytes = written(fullState());
  // Dropping the final CRLF leaves vEigenvalue, the last item, on a line with no end.
  bytes.resize(bytes.size() - 2);
  EXPECT_EQ(readFrom(bytes).vEigenvalue, "1");
}

TEST(ParamFile, AVeryLongLineIsReadWhole) {
  std::string bytes = written(fullState());
  const std::string title(10 * 1024 * 1024, 'a');
  // Offset 1 skips the opening quote, so the 10 MiB of 'a' replaces the title inside its quotes.
  bytes.replace(1, std::string("Sites A, B and C").size(), title);
  const AnalysisState s = readFrom(bytes);
  EXPECT_EQ(s.vInTitle.size(), title.size());
  EXPECT_EQ(s.vEigenvalue, "1");

  bytes = written(fullState());
  // The first character after the first CRLF, the count's "5", becomes 10485760 nines, far beyond
  // a 16-bit integer, so otherState's 7 remains.
  bytes.replace(bytes.find("\r\n") + 2, 1, std::string(10 * 1024 * 1024, '9'));
  EXPECT_EQ(readFrom(bytes).vNumValues, 7);  // out of range: kept
}

TEST(ParamFile, LineBreaksInsideATextDoNotShiftTheItems) {
  AnalysisState s = fullState();
  s.vExOb[0] = "7\r\n";  // Enter typed into a multi-line box
  const std::string bytes = written(s);
  // The break is not written inside the quotes, so the item still takes exactly one line and the
  // items after it keep their places.
  EXPECT_NE(bytes.find("\r\n\"7\"\r\n"), std::string::npos);
  const AnalysisState back = readFrom(bytes);
  EXPECT_EQ(back.vExOb[0], "7");
  EXPECT_EQ(params(back), params(fullState()));
}

struct ParamFileOnDisk : testing::Test {
  test::TempDir dir;
};

TEST_F(ParamFileOnDisk, WriteTwiceThenRead) {
  const std::string path = dir.path() + "SITE1.tbx";
  AnalysisState s = otherState();
  ASSERT_TRUE(writeOutFile(s, path).ok);
  ASSERT_TRUE(writeOutFile(fullState(), path).ok);
  EXPECT_EQ(readFile(path), readFile(fixturePath("paramfile/full.tbx")));
  // s still holds otherState here, so matching fullState shows the read set every parameter.
  EXPECT_TRUE(readInFile(s, path).ok);
  EXPECT_EQ(params(s), params(fullState()));
}

TEST_F(ParamFileOnDisk, AFileThatCannotBeOpenedChangesNothing) {
  AnalysisState s = otherState();
  EXPECT_FALSE(readInFile(s, dir.path() + "missing.tbx").ok);
  // A directory and an empty path fail like a missing file, and s keeps all its values.
  EXPECT_FALSE(readInFile(s, dir.path()).ok);
  EXPECT_FALSE(readInFile(s, "").ok);
  EXPECT_EQ(params(s), params(otherState()));
}

TEST_F(ParamFileOnDisk, AFailedWriteIsReported) {
  // A plain file named blocker stands where a directory is needed, so the write to
  // blocker/SITE1.tbx cannot succeed, and the blocker itself must be left as it was.
  const std::string blocker = dir.write("blocker", "x");
  const WriteResult r = writeOutFile(fullState(), blocker + "/SITE1.tbx");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(readFile(blocker), "x");
}

// A write that fails part-way (a full disk) leaves the previous file whole and nothing else.
TEST_F(ParamFileOnDisk, AFailedWriteKeepsThePreviousFile) {
  namespace fs = std::filesystem;
  fs::create_directory(dir.path() + "full");
  const std::string path = dir.write("full/SITE1.tbx", "earlier\r\n");
  {
    // Within this block FileSizeLimit(64) makes the write fail part-way, as on a full disk; the
    // closing brace ends the limit before the checks.
    test::FileSizeLimit full(64);
    EXPECT_FALSE(writeOutFile(fullState(), path).ok);
  }
  EXPECT_EQ(readFile(path), "earlier\r\n");
  // Exactly one entry in the directory means the failed write left no other file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "full"), fs::directory_iterator()),
            1);
}

}  // namespace
}  // namespace tabrix
