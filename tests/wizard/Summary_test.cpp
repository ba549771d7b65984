// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "wizard/Wizard.h"

namespace tabrix::test {
namespace {

// A summary built straight from the state and the page, without any data file.
struct SummaryPage {
  // h is declared before app, so the host exists when app is built from it.
  FakeHost h;
  MainLogic app{h.host()};

  // Five conditions are stored but the count is 2, so the summary shows only how many are listed.
  SummaryPage() {
    AnalysisState& st = app.st;
    st.rowCount = 12;
    st.colCount = 35;
    st.vFileName = "PHOTOS";
    st.vSavePath = "/data/photos/";
    st.vNumValues = 7;
    st.vNumConditions = 2;
    st.vCon[0] = {"alpha", "1", "10"};
    st.vCon[1] = {"beta", "11", "24"};
    st.vCon[2] = {"gamma", "25", "35"};
    st.vCon[3] = {"delta", "2", "3"};
    st.vCon[4] = {"eps", "4", "5"};
    st.vRem1 = -1;
    st.vRem2 = 3;
    st.vRem3 = ".35";
    st.vRem4 = 0;
    app.frmMain["intitle"].setText("Photos, spring");
  }

  std::string build() { return buildSummary(app); }

  // The lines between two marker lines.
  std::string between(const std::string& from, const std::string& to) {
    std::string s = build();
    std::size_t a = s.find(from);
    std::size_t b = s.find(to);
    if (a == std::string::npos || b == std::string::npos) return "<markers missing>";
    a += from.size();
    return s.substr(a, b - a);
  }
};

// The rows are stimuli and the columns observers. The exclusion line joins every member with a
// space and keeps the empty ones: "4", "", "9" and five empties give "4  9" and five trailing
// spaces. An empty first stimulus member gives the "No stimuli" line.
TEST(BuildSummary, WholeTextLineByLine) {
  SummaryPage p;
  p.app.st.vTransposedSwitch = true;
  p.app.st.vExOb = {"4", "", "9", "", "", "", "", ""};
  p.app.st.vExStim = {"", "5", "", "", "", "", "", ""};
  for (int k = 1; k <= kDisplayCount; ++k) p.app.frmMain["outdis" + std::to_string(k)].setCheck(0);
  p.app.frmMain["outdis3"].setCheck(1);
  p.app.frmMain["outsav10"].setCheck(1);
  const std::string expected =
      "Photos, spring\n"
      "You have 35 observers and 12 stimuli\n"
      "All saved files will begin with \"PHOTOS\"\n"
      "All files will saved in /data/photos/\n"
      "Your rating scale has 7 values\n"
      "\n"
      "CONDITIONS\n"
      "\n"
      "There are 2 conditions\n"
      "    alpha from 1 to 10\n"
      "    beta from 11 to 24\n"
      "\n"
      "REMOVAL CONTROLS\n"
      "\n"
      "-1 missing ratings will cause an observer to be removed\n"
      "3 missing ratings will cause a stimulus to be removed\n"
      "An observer's correlation with the group beyond .35 will cause the observer to be "
      "removed\n"
      "If the observers range of ratings is less than or equal to 0 they will be removed\n"
      "Excluded observers: 4  9     \n"
      "No stimuli were forced to be removed\n"
      "\n"
      "OUTPUT OPTIONS\n"
      "\n"
      "Display 3 will be included in the output\n"
      "Display 10 will be included in the output as well as the save file\n";
  EXPECT_EQ(p.build(), expected);
}

// A count of zero or less leaves only the blank line, and a count of one gives the singular
// sentence with the name. A count of nine still lists only the five conditions held.
TEST(BuildSummary, ConditionsBlockByCount) {
  struct Case {
    int count;
    std::string block;
  };
  const std::string five =
      "    alpha from 1 to 10\n    beta from 11 to 24\n    gamma from 25 to 35\n"
      "    delta from 2 to 3\n    eps from 4 to 5\n";
  const std::vector<Case> cases = {
      {0, "\n"},
      {-3, "\n"},
      {1, "There is 1 condition named alpha\n\n"},
      {3,
       "There are 3 conditions\n    alpha from 1 to 10\n    beta from 11 to 24\n"
       "    gamma from 25 to 35\n\n"},
      {5, "There are 5 conditions\n" + five + "\n"},
      {9, "There are 9 conditions\n" + five + "\n"},
  };
  for (const auto& c : cases) {
    SummaryPage p;
    p.app.st.vNumConditions = static_cast<std::int16_t>(c.count);
    EXPECT_EQ(p.between("CONDITIONS\n\n", "REMOVAL CONTROLS\n"), c.block) << c.count;
  }
}

TEST(BuildSummary, ExclusionLinesKeepTheirBlanks) {
  SummaryPage p;
  p.app.st.vExOb = {"7", "", "", "", "", "", "", ""};
  p.app.st.vExStim = {"1", "2", "3", "4", "5", "6", "7", "8"};
  // "7" followed by seven empty members gives "7" and seven spaces.
  EXPECT_EQ(p.between("they will be removed\n", "\nOUTPUT OPTIONS"),
            "Excluded observers: 7       \nExcluded stimuli: 1 2 3 4 5 6 7 8\n");
  // Only the first member decides; the later ones are not looked at then.
  p.app.st.vExOb = {"", "7", "", "", "", "", "", ""};
  std::string s = p.build();
  EXPECT_NE(s.find("\nNo observers were forced to be removed\n"), std::string::npos);
}

// A flag of 2 counts differently by section: section 9 with display 2 shows no line, while
// sections 5 and 19 show the output line. Only the presence of each line is checked.
TEST(BuildSummary, OutputLinesByDisplayAndSaveState) {
  struct Case {
    int section, dis, sav;
    const char* line;  // "" none, "out", "save"
  };
  const std::vector<Case> cases = {
      {9, 0, 0, ""},     {9, 1, 0, "out"},  {9, 0, 1, "save"}, {9, 1, 1, "save"},
      {9, 2, 0, ""},     {9, 2, 1, ""},     {9, 1, 2, ""},     {9, 0, 2, ""},
      {1, 0, 1, "save"}, {12, 1, 0, "out"}, {5, 0, 0, ""},     {5, 1, 0, "out"},
      {5, 2, 0, "out"},  {14, 0, 2, ""},    {14, 1, 2, "out"}, {19, 2, 1, "out"},
  };
  for (const auto& c : cases) {
    SummaryPage p;
    std::string n = std::to_string(c.section);
    p.app.frmMain["outdis" + n].setCheck(c.dis);
    p.app.frmMain["outsav" + n].setCheck(c.sav);
    std::string s = p.build();
    // The trailing newline keeps the shorter sentence from matching inside the longer "as well as
    // the save file" line.
    std::string out = "\nDisplay " + n + " will be included in the output\n";
    std::string save =
        "\nDisplay " + n + " will be included in the output as well as the save file\n";
    std::string want = c.line;
    EXPECT_EQ(s.find(out) != std::string::npos, want == "out")
        << c.section << " " << c.dis << " " << c.sav;
    EXPECT_EQ(s.find(save) != std::string::npos, want == "save")
        << c.section << " " << c.dis << " " << c.sav;
  }
}

}  // namespace
}  // namespace tabrix::test
