// SPDX-License-Identifier: GPL-3.0-or-later
// The files that were once misread (data/misread), through the Data page as a user opens
// them: each gives its engine data file on Forward, or is refused with nothing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AnalysisState.h"
#include "support/MisreadCases.h"
#include "wizard/WizardWalk.h"

namespace tabrix::test {
namespace {

// Runs once for each MisreadCase from misreadCases().
class MisreadFile : public ::testing::TestWithParam<MisreadCase> {};

TEST_P(MisreadFile, GivesItsEngineDataFileOrItsRefusal) {
  const MisreadCase& c = GetParam();
  WizardWalk w;
  // A 3 x 4 analysis is loaded first, so that a refused file can be shown to leave its rows, its
  // first row of ratings and the folder's files untouched.
  w.loadData();  // the analysis in hand: RATE.txt, 3 x 4
  ASSERT_EQ(w.app.st.rowCount, 3);
  w.h.forgetBoxes();
  copyCase(c, w.dir.path());
  const std::vector<std::string> files = filesIn(w.dir.path());
  // Copies the 4 ratings of row 1 for comparison after a refusal.
  const std::vector<std::int16_t> firstRow(w.app.st.Ratings.row(1), w.app.st.Ratings.row(1) + 4);

  // Cases that expect the name question get a Yes queued for it.
  if (c.yes) w.h.answers.push_back(Answer::Yes);
  w.h.openAnswers.push_back(w.dir.path() + c.data);
  w.f("btnOpenData").click();

  if (!c.refused.empty()) {
    ASSERT_EQ(w.h.boxes.size(), 1u);
    const std::string& text = w.h.boxes[0].text;
    // A refusal shows exactly one box, which must contain the general reason and the case's own
    // text.
    EXPECT_NE(text.find("none of its data fields is a number"), std::string::npos) << text;
    EXPECT_NE(text.find(c.refused), std::string::npos) << text;
    EXPECT_EQ(w.app.st.vDataFileName, w.dataPath()) << "the analysis in hand stays";
    EXPECT_EQ(w.app.st.rowCount, 3);
    EXPECT_EQ(std::vector<std::int16_t>(w.app.st.Ratings.row(1), w.app.st.Ratings.row(1) + 4),
              firstRow);
    EXPECT_EQ(filesIn(w.dir.path()), files) << "nothing was written or renamed";
    return;
  }
  // Counts the boxes shown with style 48. A case with empty says must show none; any other must
  // show exactly one, and the last box must contain says.
  const auto warned = std::count_if(w.h.boxes.begin(), w.h.boxes.end(),
                                    [&](const ShownBox& b) { return b.style == 48; });
  if (c.says.empty()) {
    EXPECT_EQ(warned, 0) << w.h.boxes.back().text;
  } else {
    ASSERT_EQ(warned, 1);
    const std::string& text = w.h.boxes.back().text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
  // Forward has to move to form 1 and write the case's .dat, which must equal the case folder's
  // expected.dat byte for byte.
  w.forward();
  ASSERT_EQ(w.app.st.vFormNum, 1);
  EXPECT_EQ(readFile(w.dir.path() + c.dat), readFile(c.folder + "expected.dat"));
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Import, MisreadFile, ::testing::ValuesIn(misreadCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tabrix::test
