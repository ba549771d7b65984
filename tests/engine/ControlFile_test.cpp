// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/Displays.h"
#include "engine/ControlFile.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/Faults.h"
#include "support/TestFiles.h"

namespace tabrix {
namespace {

using test::fixturePath;
using test::readFile;

// The worked example: C:\DATA\TEST.txt, header A B C D, 12 observers, 4 stimuli.
void setExampleMembers(AnalysisState& st) {
  // The header gives four names for the four stimulus columns. Cases that change colCount without
  // changing the names show how the writer handles a mismatch.
  st.rowCount = 12;
  st.colCount = 4;
  st.Labels = true;
  st.HeaderNames = {"A", "B", "C", "D"};
  st.vFileName = "TEST";
  st.vDatFileName = "C:\\DATA\\TEST.dat";
  st.vInTitle = "Test run";
  st.vNumValues = 5;
  st.vOutMis = "9";
  // vOut and vIn are both set to "1".."5", one entry for each of the five scale values.
  for (int k = 0; k < 5; ++k) st.vOut[k] = st.vIn[k] = std::to_string(k + 1);
  st.vNumConditions = 1;
  // One condition named "All" that runs from stimulus 1 to stimulus 4.
  st.vCon[0] = {"All", "1", "4"};
  st.vRem1 = 2;
  st.vRem2 = 3;
  st.vRem3 = ".3";
  st.vRem4 = 1;
}

void setExampleFields(FieldRegistry& page) {
  // Page fields are set by name. exob1 = "7" gives the exclusion line "    7" followed by 35
  // spaces, as in the ExclusionLines case.
  page["intitle"].setText("Test run");
  page["con1name"].setText("All");
  page["exob1"].setText("7");
}

// A page without any rules attached: the writer reads texts and check states only.
struct Example {
  AnalysisState st;
  MainForm page;
  ControlFileResult result;
  // Both the state and the page start from the worked example, so each case only has to state what
  // it changes.
  Example() {
    setExampleMembers(st);
    setExampleFields(page);
  }
  // runParameters collects the state and the page. writeControlFile writes them into a string
  // stream and keeps its result, including whether output is saved, for later checks.
  std::string write() {
    std::ostringstream out;
    result = writeControlFile(runParameters(st, page), out);
    return out.str();
  }
  // Line n (1-based) of the written file, without its CR LF.
  std::string line(int n) {
    // The whole file is written again on every call, so a line always reflects the current state
    // and page.
    std::string bytes = write();
    std::size_t pos = 0;
    for (int i = 1; i < n; ++i) pos = bytes.find("\r\n", pos) + 2;
    return bytes.substr(pos, bytes.find("\r\n", pos) - pos);
  }
};

struct GoldenCase {
  // A fixture file name under engine/ and a change made to the example before it is written.
  const char* file;
  std::function<void(Example&)> change;
};

class ControlFileGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ControlFileGolden, WritesTheHandWrittenBytes) {
  Example ex;
  GetParam().change(ex);
  // The fixture holds the exact bytes expected, CR LF endings included, so the comparison catches
  // any difference in padding.
  EXPECT_EQ(ex.write(), readFile(fixturePath(std::string("engine/") + GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ControlFileGolden,
    testing::Values(
        GoldenCase{"example20.run", [](Example&) {}},
        GoldenCase{"one_condition_no_header.run",
                   [](Example& ex) {
                     ex.st.rowCount = 3;
                     ex.st.colCount = 2;
                     ex.st.Labels = false;  // the names of an earlier file stay unused
                     ex.st.vFileName = "SITE1";
                     ex.st.vDatFileName = "/data/SITE1.dat";
                     ex.st.vNumValues = 10;
                     ex.st.vOutMis = "99";
                     for (int k = 0; k < 10; ++k)
                       ex.st.vOut[k] = ex.st.vIn[k] = std::to_string(k + 1);
                     ex.st.vCon[0] = {"baseline", "1", "2"};
                     ex.st.vRem1 = 5;
                     ex.st.vRem2 = 5;
                     ex.st.vRem3 = "-.7";
                     ex.st.vRem4 = 2;
                     ex.st.vComponents = "3";
                     ex.st.vEigenvalue = "1";
                     ex.page["intitle"].setText("");
                     ex.page["con1name"].setText("baseline");
                     // An empty first exclusion box leaves the exclusion line empty.
                     ex.page["exob1"].setText("");
                     // A checked outdis13 writes the principal component line, here "    3    1"
                     // from vComponents 3 and vEigenvalue 1.
                     ex.page["outdis13"].setCheck(1);
                   }},
        GoldenCase{"conditions_gap.run",
                   [](Example& ex) {
                     ex.st.vNumConditions = 5;
                     // The third condition is left blank to produce a gap in the middle of the
                     // condition block.
                     ex.st.vCon = {{{"All", "1", "4"},
                                    {"Early", "1", "2"},
                                    {"", "", ""},
                                    {"Late", "3", "4"},
                                    {"x", "4", "4"}}};
                     ex.page["con2name"].setText("Early");
                     ex.page["con4name"].setText("Late");
                     ex.page["con5name"].setText("x");
                   }},
        GoldenCase{"conditions_five.run",
                   [](Example& ex) {
                     ex.st.vNumConditions = 5;
                     ex.st.vCon = {{{"All", "1", "4"},
                                    {"Early", "1", "2"},
                                    {"ExactlyTen", "2", "3"},
                                    {"Late", "3", "4"},
                                    {"x", "4", "4"}}};
                     // Conditions 2 to 5 get the same names on the page as in the state.
                     for (int k = 2; k <= 5; ++k)
                       ex.page["con" + std::to_string(k) + "name"].setText(ex.st.vCon[k - 1].name);
                   }},
        GoldenCase{"long_names.run",
                   [](Example& ex) {
                     // A data line wider than the header line: column 5 has no name.
                     ex.st.colCount = 5;
                     // "Stimulus_One" has 12 bytes and "Eleven_char" 11, both over the ten-byte
                     // limit for names. "ExactlyTen" fills the limit exactly.
                     ex.st.HeaderNames = {"Stimulus_One", "B", "ExactlyTen", "Eleven_char"};
                   }},
        GoldenCase{"transposed.run", [](Example& ex) { ex.st.vTransposedSwitch = true; }},
        GoldenCase{"negative_scales.run",
                   [](Example& ex) {
                     // Scale values -3..3 with -9 as the missing value, to check signed fields.
                     ex.st.vNumValues = 7;
                     ex.st.vOutMis = "-9";
                     for (int k = 0; k < 7; ++k)
                       ex.st.vOut[k] = ex.st.vIn[k] = std::to_string(k - 3);
                   }},
        GoldenCase{"threshold6.run",
                   [](Example& ex) { ex.page["scatterthresh"].setText("0.8500"); }},
        GoldenCase{"threshold8.run",
                   [](Example& ex) { ex.page["scatterthresh"].setText("0.850000"); }},
        GoldenCase{"threshold_empty.run",
                   [](Example& ex) { ex.page["scatterthresh"].setText(""); }},
        GoldenCase{"settled.run",
                   [](Example& ex) {
                     ex.page["outdis1"].setCheck(2);  // grayed display of a saving section
                     ex.page["outsav2"].setCheck(2);  // grayed save box, display checked
                     ex.page["outdis3"].setCheck(2);  // grayed elsewhere counts as checked
                     ex.page["outdis4"].setCheck(0);
                     ex.page["outsav4"].setCheck(1);  // saved without being displayed
                     ex.page["outdis9"].setCheck(2);
                     ex.page["outsav9"].setCheck(1);  // grayed display: not saved either
                     ex.page["outdis13"].setCheck(2);
                     ex.st.vEigenvalue = "1";
                     ex.page["exob3"].setText("12");
                     ex.page["exstim2"].setText("3");  // first box empty: empty line
                     // Bounds that are not whole numbers are rounded half to even, the way
                     // ZeroPadded shows: 2.5 becomes 00002 and 3.5 becomes 00004.
                     ex.st.vCon[0] = {"All", "2.5", "3.5"};
                   }}),
    [](const testing::TestParamInfo<GoldenCase>& info) {
      std::string name = info.param.file;
      // gtest parameter names may contain only letters, digits and underscores. So
      // "one_condition_no_header.run" loses its extension, and any other character becomes '_'.
      name = name.substr(0, name.find('.'));
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(ControlFileForms, ZeroPadded) {
  // Whole numbers are trimmed and padded with zeros to five digits, with the sign placed before
  // the zeros, so "-3" becomes "-00003". Texts that are not wholly numbers, like "abc" or "12
  // abc", are returned unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"7", "00007"},
      {"12", "00012"},
      {" 12 ", "00012"},
      {"-3", "-00003"},
      {"", ""},
      {"abc", "abc"},
      {"2.5", "00002"},
      {"3.5", "00004"},
      {"-2.5", "-00002"},
      {"-0.4", "00000"},
      {"123456", "123456"},
      {"-123456", "-123456"},
      {"1e3", "01000"},
      {"4.6", "00005"},
      {"1e20", "100000000000000000000"},
      {"12 abc", "12 abc"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(zeroPadded(text), expected) << text;
  EXPECT_EQ(zeroPadded(0LL), "00000");
  // The integer overload pads the same way, and -32768 already fills six characters.
  EXPECT_EQ(zeroPadded(-32768LL), "-32768");
  EXPECT_EQ(zeroPadded(32767LL), "32767");
}

TEST(ControlFileForms, RightAligned) {
  // Pads on the left to the width, and never cuts a text longer than the width.
  EXPECT_EQ(rightAligned("9", 5), "    9");
  EXPECT_EQ(rightAligned("", 5), "     ");
  EXPECT_EQ(rightAligned("abcde", 5), "abcde");
  EXPECT_EQ(rightAligned("abcdefg", 5), "abcdefg");
  EXPECT_EQ(rightAligned(".9", 6), "    .9");
}

TEST(ControlFile, ExclusionLines) {
  const std::string gap(5, ' ');
  struct Case {
    std::array<const char*, 8> boxes;
    std::string line;
  };
  // Each filled box is right-aligned in five columns, and boxes are separated by five spaces, so
  // eight filled boxes make 8 × 5 + 7 × 5 = 75 columns.
  const Case cases[] = {
      {{"", "", "", "", "", "", "", ""}, ""},
      {{"7", "", "", "", "", "", "", ""}, "    7" + std::string(35, ' ')},
      {{"1", "2", "3", "4", "5", "6", "7", "8"},
       "    1" + gap + "    2" + gap + "    3" + gap + "    4" + gap + "    5" + gap + "    6" +
           gap + "    7" + gap + "    8"},
      {{"", "3", "", "", "", "", "", ""}, ""},
      // A filled box after an empty one keeps its own columns.
      {{"1", "", "", "", "", "", "", "8"}, "    1" + std::string(65, ' ') + "    8"},
      // A text of five or more characters is written whole and pushes the rest along.
      {{"123456", "2", "", "", "", "", "", ""}, "123456" + gap + "    2" + std::string(30, ' ')},
      // Enter typed into the box does not break the line.
      {{"7\r\n", "", "", "", "", "", "", ""}, "    7" + std::string(35, ' ')},
  };
  for (const Case& c : cases) {
    Example ex;
    for (int k = 1; k <= 8; ++k) {
      ex.page["exob" + std::to_string(k)].setText(c.boxes[k - 1]);
      ex.page["exstim" + std::to_string(k)].setText(c.boxes[k - 1]);
    }
    EXPECT_EQ(ex.line(16), c.line) << c.boxes[0] << "|" << c.boxes[1];
    EXPECT_EQ(ex.line(17), c.line);
    EXPECT_EQ(ex.line(20), "none");
  }
}

TEST(ControlFile, PrincipalComponentLine) {
  struct Case {
    int outdis13;
    const char* components;
    const char* eigenvalue;
    const char* line;
  };
  const Case cases[] = {
      {0, "3", "1", ""},
      {1, "3", "1", "    3    1"},
      {1, "", "1", "    1"},
      {1, "3", "", "    3"},
      {1, "", "", ""},
      {2, "12", "0.75", "   12 0.75"},
      {1, "123456", "1", "123456    1"},
  };
  for (const Case& c : cases) {
    Example ex;
    ex.page["outdis13"].setCheck(c.outdis13);
    ex.st.vComponents = c.components;
    ex.st.vEigenvalue = c.eigenvalue;
    EXPECT_EQ(ex.line(18), c.line) << c.components << "/" << c.eigenvalue;
  }
}

TEST(ControlFile, FlagsAndSavedOutput) {
  struct Case {
    std::function<void(FieldRegistry&)> set;
    const char* flags;
    bool saved;
  };
  // The default page gives these 19 flag characters and saves nothing.
  const Case cases[] = {
      {[](FieldRegistry&) {}, "1111111 1111      1", false},
      {[](FieldRegistry& p) {
         for (int k = 1; k <= kDisplayCount; ++k) p["outdis" + std::to_string(k)].setCheck(0);
       },
       "                   ", false},
      {[](FieldRegistry& p) {
         for (int k = 1; k <= kDisplayCount; ++k) {
           p["outdis" + std::to_string(k)].setCheck(1);
           p["outsav" + std::to_string(k)].setCheck(1);  // read for 1, 2, 4, 9-12 only
         }
       },
       "2212111122221111111", true},
      {[](FieldRegistry& p) {
         // A save box checked under an unchecked display still writes 2 and counts as saved, as
         // with outsav4 in the settled fixture.
         p["outdis12"].setCheck(0);
         p["outsav12"].setCheck(1);
       },
       "1111111 1112      1", true},
      {[](FieldRegistry& p) { p["outsav10"].setCheck(2); }, "1111111 1 11      1", false},
      {[](FieldRegistry& p) { p["outdis17"].setCheck(2); }, "1111111 1111    1 1", false},
  };
  for (const Case& c : cases) {
    Example ex;
    c.set(ex.page);
    // The flags are followed by the threshold field's text, right-aligned to six columns.
    EXPECT_EQ(ex.line(19), std::string(c.flags) + "    .9");
    EXPECT_EQ(ex.result.saved, c.saved) << c.flags;
    EXPECT_EQ(ex.line(20), c.saved ? "TEST.sav" : "none");
  }
}

TEST(ControlFile, TheCountDoesNotLimitTheConditionBlock) {
  Example ex;
  ex.st.vNumConditions = 1;
  // A second condition is filled in while the count stays 1.
  ex.st.vCon[1] = {"Second", "2", "3"};
  ex.page["con2name"].setText("Second");
  EXPECT_EQ(ex.line(9), "00001");
  EXPECT_EQ(ex.line(11), "Second    00000000020000100003");
  EXPECT_EQ(ex.line(12), "A");
}

// A name is cut to ten bytes, but never inside a letter of two or more bytes.
TEST(ControlFile, NamesAreCutBetweenLetters) {
  Example ex;
  // The first name is 9 bytes plus a two-byte letter, 11 in all, so it is cut back to 9 bytes
  // instead of splitting the letter. The second name is 6 bytes and kept whole. The third is
  // exactly 10 bytes and kept whole.
  ex.st.HeaderNames = {"Stimulus_\xC3\xA9t\xC3\xA9", "Caf\xC3\xA9s", "ABCDEFGH\xC3\xA9", "D"};
  EXPECT_EQ(ex.line(11), "Stimulus_");
  EXPECT_EQ(ex.line(12), "Caf\xC3\xA9s");
  EXPECT_EQ(ex.line(13), "ABCDEFGH\xC3\xA9");
}

// writeRunFile on the running program: the file on disk, Saved, the boxes.
struct RunFileTest : testing::Test {
  // The fake host records every message box, so tests can count the boxes and read their texts,
  // styles and help contexts.
  test::FakeHost fake;
  MainLogic app{fake.host()};
  test::TempDir dir;
  void SetUp() override {
    setExampleMembers(app.st);
    setExampleFields(app.frmMain);
    // The run file goes into the test's temporary folder.
    app.st.vRunFileName = dir.path() + "TEST.run";
  }
};

TEST_F(RunFileTest, WritesTheFileAndSetsSaved) {
  // Saved is set to true first, to show that writing sets it from the page: false here, because no
  // save box is checked.
  app.st.Saved = true;
  EXPECT_EQ(writeRunFile(app), RunFileOutcome::Written);
  EXPECT_EQ(readFile(app.st.vRunFileName), readFile(fixturePath("engine/example20.run")));
  EXPECT_FALSE(app.st.Saved);
  EXPECT_TRUE(fake.boxes.empty());

  app.frmMain["outsav1"].setCheck(1);
  EXPECT_EQ(writeRunFile(app), RunFileOutcome::Written);
  EXPECT_TRUE(app.st.Saved);
  const std::string bytes = readFile(app.st.vRunFileName);
  // The last 10 bytes are "TEST.sav" plus CR LF: vFileName followed by ".sav".
  EXPECT_EQ(bytes.substr(bytes.size() - 10), "TEST.sav\r\n");
}

TEST_F(RunFileTest, EmptyThresholdShowsItsBoxOnceAndEndsAfterThePcaLine) {
  app.frmMain["scatterthresh"].setText("");
  app.frmMain["outsav4"].setCheck(1);
  // An empty threshold shows exactly one box, but the file is still written; it matches the
  // threshold_empty fixture.
  EXPECT_EQ(writeRunFile(app), RunFileOutcome::EmptyThreshold);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0].text, "Theshold Correlation Coefficient must be specified");
  EXPECT_EQ(fake.boxes[0].style, 16);
  EXPECT_EQ(fake.boxes[0].title, "Tabrix Error");
  EXPECT_EQ(fake.boxes[0].helpFile, "DEMO.HLP");
  EXPECT_EQ(fake.boxes[0].context, 1000);
  EXPECT_TRUE(app.st.Saved);  // worked out before the threshold is looked at
  EXPECT_EQ(readFile(app.st.vRunFileName), readFile(fixturePath("engine/threshold_empty.run")));
}

TEST_F(RunFileTest, AFailedWriteNamesThePathAndTheReason) {
  // A folder whose parent is a regular file cannot exist, whoever runs the test.
  const std::string blocker = dir.write("blocker", "x");
  // The folder cannot be created, so opening the file must fail.
  app.st.vRunFileName = blocker + "/TEST.run";
  EXPECT_EQ(writeRunFile(app), RunFileOutcome::WriteFailed);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0].text.rfind(
                "The control file " + app.st.vRunFileName + " could not be written: ", 0),
            0u)
      << fake.boxes[0].text;
  EXPECT_GT(fake.boxes[0].text.size(),
            ("The control file " + app.st.vRunFileName + " could not be written: ").size());
  EXPECT_EQ(fake.boxes[0].style, 16);
  // The failed write leaves the file that blocked it untouched.
  EXPECT_EQ(readFile(blocker), "x");
}

// The new file fails part-way, as on a full disk: the earlier one stays whole and no
// temporary file is left beside it.
TEST_F(RunFileTest, AFailedWriteKeepsTheEarlierFile) {
  namespace fs = std::filesystem;
  fs::create_directory(dir.path() + "full");
  // An earlier run file of 9 bytes already exists, and the new file must not replace it unless the
  // write succeeds.
  app.st.vRunFileName = dir.write("full/TEST.run", "earlier\r\n");
  {
    // The limit lasts only for this scope, so the reads that follow are not limited by it.
    test::FileSizeLimit full(16);
    EXPECT_EQ(writeRunFile(app), RunFileOutcome::WriteFailed);
  }
  EXPECT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(readFile(app.st.vRunFileName), "earlier\r\n");
  // Exactly one entry remains in the folder, so no partial or temporary file was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "full"), fs::directory_iterator()),
            1);
}

}  // namespace
}  // namespace tabrix
