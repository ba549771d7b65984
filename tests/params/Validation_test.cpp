// SPDX-License-Identifier: GPL-3.0-or-later
// validateParameters: every message in table order, the gates of conditions 2 to 5, and
// the box it shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "params/ParamRules.h"
#include "params/ParamsTestSupport.h"

namespace tabrix {
namespace {

// One row of the table: the field to change, the text put into it, and the message that must come
// back.
struct Fault {
  std::string field;  // set from code (numeric-only fields then keep only numbers)
  std::string text;
  std::string message;
};

// One fault on an otherwise complete page, for every one of the 26 checks.
const Fault kFaults[] = {
    {"in1", "", "Input scale values must be delimited"},
    {"in3", "", "Input scale values must be delimited"},
    {"in5", "", "Input scale values must be delimited"},
    {"out1", "", "Output scale values must be delimited"},
    {"out5", "", "Output scale values must be delimited"},
    {"inmis", "", "Missing Value for the input scale must be specified"},
    {"outmis", "", "Missing Value for the output scale must be specified"},
    {"outres", "", "# of responses must contain an integer value"},
    {"outres", "4", "# of responses must be within the range of 5 - 10"},
    {"outres", "11", "# of responses must be within the range of 5 - 10"},
    {"outres", "10.5", "# of responses must be within the range of 5 - 10"},
    {"conditions", "", "# of Conditions must be specified"},
    {"con1name", "", "Condition 1 name must be specified"},
    {"con1from", "", "Condition 1 From must be specified"},
    {"con1to", "", "Condition 1 To must be specified"},
    {"con2name", "", "Condition 2 name must be specified"},
    {"con2from", "", "Condition 2 From must be specified"},
    {"con2to", "", "Condition 2 To must be specified"},
    {"con3name", "", "Condition 3 name must be specified"},
    {"con3from", "", "Condition 3 From must be specified"},
    {"con3to", "", "Condition 3 To must be specified"},
    {"con4name", "", "Condition 4 name must be specified"},
    {"con4from", "", "Condition 4 From must be specified"},
    {"con4to", "", "Condition 4 To must be specified"},
    {"con5name", "", "Condition 5 name must be specified"},
    {"con5from", "", "Condition 5 From must be specified"},
    {"con5to", "", "Condition 5 To must be specified"},
    {"rem1", "", "# missing to remove observer must be specified"},
    {"rem2", "", "# missing to remove stimulus must be specified"},
    {"rem3", "", "Poor correlation with group must be specified"},
    {"rem4", "", "Poor range of ratings must be specified"},
};

// The example with all five conditions filled, so every gate is open.
void fillFiveConditions(test::ParamsPage& p) {
  // The example is the baseline. Raising the count to 5 and filling rows 4 and 5 makes every
  // condition row required, so each of the fifteen condition faults below is reachable.
  p.fillComplete();
  p.f("conditions").setText("5");
  p.f("con4name").setText("four");
  p.f("con4from").setText("36");
  p.f("con4to").setText("40");
  p.f("con5name").setText("five");
  p.f("con5from").setText("41");
  p.f("con5to").setText("50");
}

// Each fault gets a fresh page, so the single box counted comes from that fault alone.
TEST(Validation, EachCheckShowsItsOwnMessageInTheErrorBox) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.field + "='" + fault.text + "'");
    test::ParamsPage p;
    fillFiveConditions(p);
    // The baseline must pass first. Otherwise an earlier fault in table order could hide the one
    // under test.
    ASSERT_FALSE(firstValidationFailure(p.app.frmMain).has_value());
    p.f(fault.field).setText(fault.text);
    EXPECT_EQ(firstValidationFailure(p.app.frmMain), fault.message);
    const Outcome refused = validateParameters(p.app);
    EXPECT_TRUE(refused.isRefused());
    EXPECT_EQ(refused.message, fault.message);
    // A refusal shows exactly one box, carrying the same text the Outcome holds.
    ASSERT_EQ(p.h.boxes.size(), 1u);
    const test::ShownBox& box = p.h.boxes[0];
    EXPECT_EQ(box.text, fault.message);
    EXPECT_EQ(box.style, 16);
    EXPECT_EQ(box.title, "Tabrix Error");
    EXPECT_EQ(box.helpFile, "DEMO.HLP");
    EXPECT_EQ(box.context, 1000);
    EXPECT_EQ(p.text(fault.field), fault.text);  // nothing is emptied
  }
}

// With no fault, validateParameters returns done and the host shows no box at all.
TEST(Validation, ACompletePageShowsNothing) {
  test::ParamsPage p;
  p.fillComplete();
  EXPECT_TRUE(validateParameters(p.app).isDone());
  EXPECT_TRUE(p.h.boxes.empty());
}

// rem1 and inmis are both emptied. inmis comes earlier in the table, so only its message is shown,
// even though rem1 is also wrong.
TEST(Validation, OnlyTheFirstFaultInTableOrderIsReported) {
  test::ParamsPage p;
  p.fillComplete();
  p.f("rem1").setText("");
  p.f("inmis").setText("");
  EXPECT_TRUE(validateParameters(p.app).isRefused());
  EXPECT_EQ(p.h.boxTexts(),
            std::vector<std::string>{"Missing Value for the input scale must be specified"});

  // Restoring inmis moves the first fault to condition 1. Its name precedes its From in the table,
  // so the name is reported, while rem1 stays empty and unreported.
  p.f("con1name").setText("");
  p.f("con1from").setText("");
  p.f("inmis").setText("9999");
  EXPECT_EQ(firstValidationFailure(p.app.frmMain), "Condition 1 name must be specified");
}

// Row k from 2 to 5 is required only when the count is strictly greater than k-1. For example,
// "1.01" > 1 requires row 2 but not row 3. "1.0" is not > 1, so no row from 2 up is required. "99"
// requires all five rows because only five exist.
TEST(Validation, ConditionRowsAreRequiredByAStrictComparisonWithTheCount) {
  struct Case {
    std::string count;
    int rowsChecked;
  };
  const Case cases[] = {{"0", 1},   {"-3", 1}, {"1", 1}, {"1.0", 1}, {"1.01", 2}, {"2", 2},
                        {"2.5", 3}, {"3", 3},  {"4", 4}, {"4.5", 5}, {"5", 5},    {"99", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("conditions " + c.count);
    // Rows 2..5 empty one at a time: a row is reported exactly when it is checked.
    for (int row = 2; row <= 5; ++row) {
      // A new page for each row, so only one To field is empty at a time.
      test::ParamsPage q;
      fillFiveConditions(q);
      q.f("conditions").setText(c.count);
      // Name and From stay filled and come before To, so a reported fault for this row can only be
      // its To.
      q.f("con" + std::to_string(row) + "to").setText("");
      auto failure = firstValidationFailure(q.app.frmMain);
      if (row <= c.rowsChecked) {
        EXPECT_EQ(failure, "Condition " + std::to_string(row) + " To must be specified");
      } else {
        EXPECT_EQ(failure, std::nullopt) << "row " << row;
      }
    }
  }
}

TEST(Validation, FormsTheRulesLeaveAlonePass) {
  test::ParamsPage p;
  p.fillComplete();
  p.f("outres").setText("7.5");
  p.f("rem3").setText(" ");  // one blank is not empty
  p.f("in6").setText("");
  p.f("out10").setText("");
  p.f("con1from").setText("30");  // ranges are not compared
  p.f("con1to").setText("2");
  p.f("intitle").setText("");
  p.f("exob1").setText("junk");
  EXPECT_TRUE(validateParameters(p.app).isDone());
  EXPECT_TRUE(p.h.boxes.empty());
}

// The check reads whatever text the field holds after typing, so a field that typing leaves empty
// fails just like one emptied from code.
TEST(Validation, AnEmptyRem3TypedByTheUserIsStillReported) {
  test::ParamsPage p;
  p.fillComplete();
  p.f("rem3").setText("");
  p.f("rem3").type("ab");  // short non-numeric texts stay and pass
  EXPECT_TRUE(validateParameters(p.app).isDone());
  p.f("rem3").type("c");  // the third letter empties it
  EXPECT_EQ(firstValidationFailure(p.app.frmMain), "Poor correlation with group must be specified");
}

}  // namespace
}  // namespace tabrix
