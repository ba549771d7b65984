// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PreRunCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "wizard/WizardWalk.h"

namespace tabrix::test {
namespace {

// The Summary page of 3 observers x 4 stimuli with the data's defaults: one condition from
// 1 to 4, output scale 1..10 with missing value -1.
struct SummaryPage {
  // Each SummaryPage walks a fresh wizard to the Summary page when it is built, so one case's
  // changes cannot reach another.
  WizardWalk w;
  SummaryPage() { w.toSummary(); }
  AnalysisState& st() { return w.app.st; }
  PageField& f(const std::string& name) { return w.f(name); }
};

// SetUp checks that the walk ended on form number 3 before any test reads the page.
struct PreRun : ::testing::Test, SummaryPage {
  void SetUp() override { ASSERT_EQ(w.app.st.vFormNum, 3); }
};

// runParameters gathers the analysis state and the main form into what the control file would
// carry; with the walk's defaults preRunFault finds nothing to refuse.
TEST_F(PreRun, TheDefaultsPass) {
  EXPECT_EQ(preRunFault(runParameters(w.app.st, w.app.frmMain)), std::nullopt);
}

// Each case changes what the control file would carry; the message names the page's field.
TEST_F(PreRun, WhatTheEngineWouldRefuseIsNamedInThePagesTerms) {
  struct Case {
    const char* name;
    // change edits a fresh page, and message is the exact text preRunFault must return, naming the
    // page's field rather than a control-file line.
    std::function<void(SummaryPage&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"empty scale value within the responses",
       [](SummaryPage& t) {
         // vOut is zero-based, so index 4 is the value 5 named in the message. Raising the count
         // to 6 puts that value within the responses, where an empty value is refused; compare the
         // passing test, where index 5 lies past a count of 5.
         t.st().vNumValues = 6;
         t.st().vOut[4] = "";
       },
       "Output scale: value 5 is empty"},
      {"scale value beyond five digits", [](SummaryPage& t) { t.st().vIn[2] = "123456"; },
       "Input scale: value 3: 123456 does not fit in five digits"},
      {"scale value not a number", [](SummaryPage& t) { t.st().vOut[8] = "1e400"; },
       "Output scale: value 9: \"1e400\" is not a number"},
      {"missing value too wide", [](SummaryPage& t) { t.st().vOutMis = "-12345"; },
       "Output scale: the missing value -12345 is longer than five characters"},
      {"more conditions than lines", [](SummaryPage& t) { t.st().vNumConditions = 7; },
       "# of Conditions: 7 conditions, but the page holds at most 5"},
      {"condition past the last stimulus", [](SummaryPage& t) { t.st().vCon[0].to = "5"; },
       "Condition 1 To: 5 is past the last stimulus; there are 4"},
      {"condition from zero", [](SummaryPage& t) { t.st().vCon[0].from = "0.4"; },
       "Condition 1 From: 0 is not a stimulus"},
      {"condition backwards",
       [](SummaryPage& t) {
         // Both ends lie inside 1..4, so only their order is at fault.
         t.st().vCon[0].from = "3";
         t.st().vCon[0].to = "2";
       },
       "Condition 1: From 3 is after To 2"},
      {"long condition name", [](SummaryPage& t) { t.f("con1name").setText("Elevenchars"); },
       "Condition 1: the name Elevenchars is longer than ten characters"},
      {"written but unused condition that does not read",
       [](SummaryPage& t) {
         // Condition 2 lies beyond the one condition counted, yet once its name is given its From
         // and To are still read, and the empty To is named.
         t.f("con2name").setText("extra");
         t.st().vCon[1].from = "1";
         t.st().vCon[1].to = "";
       },
       "Condition 2 To is empty"},
      {"correlation not a number", [](SummaryPage& t) { t.st().vRem3 = "abc"; },
       "Poor correlation with group: \"abc\" is not a number"},
      {"correlation holding a line break", [](SummaryPage& t) { t.st().vRem3 = ".\n3"; },
       "Poor correlation with group: \". / 3\" is not a number"},
      {"no such observer", [](SummaryPage& t) { t.f("exob1").setText("99"); },
       "Observers to exclude: 99 is not an observer; there are 3"},
      {"a number too long for its columns", [](SummaryPage& t) { t.f("exob1").setText("123456"); },
       "Observers to exclude: 123456 is not an observer; there are 3"},
      {"zeros too long for their columns", [](SummaryPage& t) { t.f("exob1").setText("000002"); },
       "Observers to exclude: \"000002\" is longer than five characters"},
      {"two numbers in one box", [](SummaryPage& t) { t.f("exob1").setText("1\n2"); },
       "Observers to exclude: \"1 / 2\" is not one whole number"},
      {"a later box",
       [](SummaryPage& t) {
         // The first box is valid, so the fault comes from the third; a leading plus sign does not
         // pass as one whole number.
         t.f("exstim1").setText("2");
         t.f("exstim3").setText("+3");
       },
       "Stimuli to exclude: \"+3\" is not one whole number"},
      {"components not whole",
       [](SummaryPage& t) {
         // The component texts are only checked with display 13 on, which is why each of these
         // cases turns it on; the passing test leaves "abc" unchecked with it off.
         t.f("outdis13").setCheck(1);
         t.st().vComponents = "2.5";
       },
       "# of Components to be Printed: \"2.5\" is not a whole number from 1 to 99999"},
      {"eigenvalue not a number",
       [](SummaryPage& t) {
         t.f("outdis13").setCheck(1);
         t.st().vEigenvalue = "one";
       },
       "Minimum Eigenvalue: \"one\" is not a number"},
      {"threshold not a number", [](SummaryPage& t) { t.f("scatterthresh").setText("abc"); },
       "Threshold Correlation Coefficient: \"abc\" is not a number"},
  };
  // Wrapping the message in an optional lets a case that passes show up as a mismatch against
  // nullopt.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SummaryPage t;
    c.change(t);
    EXPECT_EQ(preRunFault(runParameters(t.st(), t.w.app.frmMain)),
              std::optional<std::string>(c.message));
  }
}

TEST_F(PreRun, WhatTheEngineReadsAsThePageSaysPasses) {
  // Values after the responses may be empty; unused PCA options are not read; an empty
  // first exclusion box leaves the line empty; blanks around numbers are read.
  st().vNumValues = 5;
  // With five values, index 5 is value 6, past the responses, so its emptiness is accepted.
  st().vOut[5] = "";
  st().vOut[7] = "8";
  st().vComponents = "abc";
  f("outdis13").setCheck(0);
  f("exob2").setText("junk");
  f("exstim1").setText(" 4 ");
  st().vRem3 = "  ";
  // A seven-digit threshold still passes, since only its being a number is checked here.
  f("scatterthresh").setText("1234567");
  EXPECT_EQ(preRunFault(runParameters(st(), w.app.frmMain)), std::nullopt);
}

// With display 13 on, the texts go through as typed, even an empty eigenvalue. With it off, both
// values become empty strings while the flags stay, so both calls give four arguments.
TEST_F(PreRun, ComponentArgumentsCarryTheTextsOnlyWhenDisplay13IsOn) {
  st().vComponents = "1";
  st().vEigenvalue = "";
  f("outdis13").setCheck(1);
  EXPECT_EQ(componentArguments(runParameters(st(), w.app.frmMain)),
            (std::vector<std::string>{"--components", "1", "--min-eigenvalue", ""}));
  f("outdis13").setCheck(0);
  EXPECT_EQ(componentArguments(runParameters(st(), w.app.frmMain)),
            (std::vector<std::string>{"--components", "", "--min-eigenvalue", ""}));
}

// One condition, no stimulus names (no header line): conditions on line 10, the removal
// line 12, observers 13, stimuli 14, PCA 15, flags 16, saved-output name 17. The field
// comes from the error line's line and input, the words in brackets from its message.
TEST_F(PreRun, AnEngineRefusalNamesThePageFieldOfItsLine) {
  // lead joins the field's name to the engine's message in brackets. When no field can be found,
  // the box starts with the capitalised sentence, and the brackets hold the error line's message
  // or else the last error text; they are left out when the output is empty.
  const std::string lead = ": the statistics engine cannot read what the page gives.\r(";
  const std::pair<std::string, std::string> cases[] = {
      {"scorva: control file (standard input), line 7: expected 10 output scale values, found 9\n"
       "error 7 control control file (standard input), line 7: expected 10 output scale "
       "values, found 9\n",
       "Output scale" + lead +
           "control file (standard input), line 7: expected 10 output scale values, found 9)"},
      {"progress 0.10 reading\nscorva: x\nerror 10 control x\n", "Condition 1" + lead + "x)"},
      {"error 13 control x", "Observers to exclude" + lead + "x)"},
      {"error 17 control x\r\n", "Output Options (saved-output file)" + lead + "x)"},
      {"error 1 control x\n", "Title / Description" + lead + "x)"},
      {"error 4 control x\n", "Data file" + lead + "x)"},
      {"error 2 data data file RATE.dat, line 2: x\n",
       "Data file" + lead + "data file RATE.dat, line 2: x)"},
      {"error 0 min-eigenvalue argument --min-eigenvalue: x\n",
       "Minimum Eigenvalue" + lead + "argument --min-eigenvalue: x)"},
      {"error 0 components y\n", "# of Components to be Printed" + lead + "y)"},
      // A message that only looks like a control file's is not taken at its word.
      {"scorva: control file (standard input), line 7: x\nerror 0 limits too large\n",
       "The statistics engine cannot read what the page gives.\r(too large)"},
      {"scorva: control file (standard input), line 7: x\n",
       "The statistics engine cannot read what the page gives.\r(scorva: control file (standard "
       "input), line 7: x)"},
      {"", "The statistics engine cannot read what the page gives."},
  };
  // Streaming the errors makes a failing case show which engine output produced it.
  for (const auto& [errors, box] : cases) {
    EXPECT_EQ(engineFaultInPageTerms(runParameters(st(), w.app.frmMain), errors), box) << errors;
  }
}

// add returns false for both lines. The error line is taken apart into line, field and text and
// kept as fault, while only the line meant for a person stays in text.
TEST(EngineErrorLines, AreTakenApartAndKeptOutOfTheErrorText) {
  EngineErrorOutput out;
  EXPECT_FALSE(out.add("scorva: data file R.dat, line 3: x"));
  EXPECT_FALSE(out.add("error 3 data data file R.dat, line 3: x"));
  EXPECT_EQ(out.text(), "scorva: data file R.dat, line 3: x\n");
  ASSERT_TRUE(out.fault());
  EXPECT_EQ(out.fault()->line, 3);
  EXPECT_EQ(out.fault()->field, "data");
  EXPECT_EQ(out.fault()->text, "data file R.dat, line 3: x");
  // Not in the form: kept as text.
  for (const char* line : {"error", "error x control y", "error -1 control y", "error 3 "}) {
    EXPECT_FALSE(parseErrorLine(line)) << line;
  }
}

}  // namespace
}  // namespace tabrix::test
