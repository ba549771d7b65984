// SPDX-License-Identifier: GPL-3.0-or-later
// The editing rules of the Input Parameters page, driven through the fields as a user
// types and as code sets texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/ParamsTestSupport.h"

namespace tabrix {
namespace {

using Names = std::vector<std::string>;
// The twelve preset names in lexicographic string order. Tests compare enabledPresets() against
// this with vector equality, so the order matters as much as the members.
const Names kAll = {"in04",  "in09",  "in110",  "in15",  "in33",  "in55",
                    "out04", "out09", "out110", "out15", "out33", "out55"};

// One row of the CountMirror table: the text put into one count field, what both count fields must
// then read, and which presets must then be enabled.
struct CountCase {
  std::string text;
  std::string shown;  // what both counts read afterwards
  // Expected enabled presets, in the same lexicographic order as kAll. Empty means the count's
  // value fits no preset.
  Names presets;
  bool typable = true;  // false: a prefix is no number, so typing it empties the count
};

class CountMirror : public ::testing::TestWithParam<CountCase> {};

// Each row runs up to four times: once per count field, with the text either set whole or typed
// key by key. Each run uses a fresh page so runs share no state. A typed run passes through every
// prefix of the text.
TEST_P(CountMirror, EitherCountSetsTheOtherAndThePresets) {
  const CountCase& c = GetParam();
  for (const char* edited : {"inres", "outres"}) {
    for (bool typed : {false, true}) {
      // Example: typing "-5" first leaves "-", which is no number, so both counts are emptied and
      // the field could never end as "-5".
      if (typed && !c.typable) continue;
      SCOPED_TRACE(std::string(edited) + (typed ? " typed" : " set"));
      test::ParamsPage p;
      if (typed) {
        p.f(edited).type(c.text);
      } else {
        p.f(edited).setText(c.text);
      }
      EXPECT_EQ(p.text("inres"), c.shown);
      EXPECT_EQ(p.text("outres"), c.shown);
      // Presets follow the count's numeric value, not its spelling: "5" and "5.0" give the same
      // four presets, and " 1e1 " counts as 10.
      EXPECT_EQ(p.enabledPresets(), c.presets);
    }
  }
}

// Counts 5, 6 and 10 enable the presets with that many scale points. 4, 7, 11 and 5.5 are numbers
// that fit no preset, so no preset is enabled and the text stays as entered.
INSTANTIATE_TEST_SUITE_P(
    Table, CountMirror,
    ::testing::Values(
        CountCase{"5", "5", {"in04", "in15", "out04", "out15"}},
        CountCase{"5.0", "5.0", {"in04", "in15", "out04", "out15"}},
        CountCase{"6", "6", {"in33", "out33"}},
        CountCase{"10", "10", {"in09", "in110", "in55", "out09", "out110", "out55"}},
        CountCase{" 1e1 ", " 1e1 ", {"in09", "in110", "in55", "out09", "out110", "out55"}, false},
        CountCase{"4", "4", {}}, CountCase{"7", "7", {}}, CountCase{"11", "11", {}},
        CountCase{"5.5", "5.5", {}}, CountCase{"-5", "-5", {}, false}));

// Typing "10" passes through "1", a valid number that fits no preset. The other count therefore
// mirrors "1" at once and then "10", rather than waiting for the whole text.
TEST(CountMirror, TypingOneThenZeroPassesThroughOne) {
  test::ParamsPage p;
  p.f("outres").type("1");
  EXPECT_EQ(p.text("inres"), "1");
  EXPECT_TRUE(p.enabledPresets().empty());
  p.f("outres").type("0");
  EXPECT_EQ(p.text("inres"), "10");
  EXPECT_EQ(p.enabledPresets(), (Names{"in09", "in110", "in55", "out09", "out110", "out55"}));
}

// A text that fails to parse empties both counts and enables all twelve presets, as empty counts
// do. A number out of range is kept instead.
TEST(CountMirror, ANonNumericCountEmptiesBothAndOffersEveryPreset) {
  for (const char* edited : {"inres", "outres"}) {
    SCOPED_TRACE(edited);
    test::ParamsPage p;
    p.f("inres").setText("7");
    ASSERT_TRUE(p.enabledPresets().empty());
    p.f(edited).type("x");  // "7x"
    EXPECT_EQ(p.text("inres"), "");
    EXPECT_EQ(p.text("outres"), "");
    EXPECT_EQ(p.enabledPresets(), kAll);

    // Set from code rather than typed, a lone sign still empties both counts, so the rule applies
    // to setText as well.
    p.f("inres").setText("6");
    p.f(edited).setText("-");  // a lone sign is no number
    EXPECT_EQ(p.text("inres"), "");
    EXPECT_EQ(p.text("outres"), "");
    EXPECT_EQ(p.enabledPresets(), kAll);
  }
}

// The mirror copy into outres fires outres's handler once. The second, identical setText fires
// neither handler.
TEST(CountMirror, ChangesRunOncePerRealChange) {
  test::ParamsPage p;
  int inChanges = 0, outChanges = 0;
  p.f("inres").onChange([&] { ++inChanges; });
  p.f("outres").onChange([&] { ++outChanges; });
  p.f("inres").setText("8");
  p.f("inres").setText("8");
  EXPECT_EQ(inChanges, 1);
  EXPECT_EQ(outChanges, 1);
}

// Lowering the count from 10 to 5 leaves the tenth value field enabled and still holding the "9"
// the 0-9 preset wrote.
TEST(CountMirror, FallingCountLeavesTheValueFields) {
  test::ParamsPage p;
  p.f("inres").setText("10");
  p.f("in09").click();
  p.f("inres").setText("5");
  EXPECT_EQ(p.text("in10"), "9");
  EXPECT_TRUE(p.f("in10").enabled());
}

// One row: the count text and the message-box texts expected after focus leaves a count field.
struct FocusCase {
  std::string count;
  std::vector<std::string> boxes;
};

class CountLostFocus : public ::testing::TestWithParam<FocusCase> {};

// The range check runs on focus loss from either count field and reports through a message box.
// Both counts keep their text. Every box must carry the same style, title, help file and context.
TEST_P(CountLostFocus, ReportsOutOfRangeAndKeepsTheText) {
  const FocusCase& c = GetParam();
  for (const char* left : {"inres", "outres"}) {
    SCOPED_TRACE(left);
    test::ParamsPage p;
    p.f("inres").setText(c.count);
    p.f(left).loseFocus();
    EXPECT_EQ(p.h.boxTexts(), c.boxes);
    for (const auto& b : p.h.boxes) {
      EXPECT_EQ(b.style, 16);
      EXPECT_EQ(b.title, "Tabrix Error");
      EXPECT_EQ(b.helpFile, "DEMO.HLP");
      EXPECT_EQ(b.context, 1000);
    }
    EXPECT_EQ(p.text("inres"), c.count);
    EXPECT_EQ(p.text("outres"), c.count);
  }
}

const std::string kRange = "# of responses must be within the range of 5 - 10";
INSTANTIATE_TEST_SUITE_P(Table, CountLostFocus,
                         ::testing::Values(FocusCase{"", {}}, FocusCase{"5", {}},
                                           FocusCase{"5.5", {}}, FocusCase{"10", {}},
                                           FocusCase{"4", {kRange}}, FocusCase{"4.99", {kRange}},
                                           FocusCase{"10.01", {kRange}},
                                           FocusCase{"-7", {kRange}}));

// The range box changes no presets: count 4 fits none, before the box and after it.
TEST(CountLostFocus, LeavingFourKeepsEveryPresetDisabledAndSaysTheRange) {
  test::ParamsPage p;
  p.f("inres").type("4");
  p.f("inres").loseFocus();
  ASSERT_EQ(p.h.boxes.size(), 1u);
  EXPECT_TRUE(p.enabledPresets().empty());
  EXPECT_EQ(p.h.boxes[0].text, kRange);
}

// Value fields are checked on each keystroke, and a text that is not a number empties the field at
// once. Trace for "-5": "-" is emptied, then "5" is typed into the empty field. For "12a", "12"
// stands until "a" empties it.
TEST(ScaleValues, ANonNumericTextIsEmptiedAtOnce) {
  struct Case {
    std::string typed, kept;
  };
  const Case cases[] = {{"-", ""},   {".", ""},  {"-5", "5"}, {"3.5", "3.5"},
                        {"12a", ""}, {"1e", ""}, {"1e2", "2"}};
  // "1e": the e empties "1e"; then "2" is typed into the empty field.
  for (const char* side : {"in", "out"}) {
    // The rule holds for each of the twenty value fields, in1 to in10 and out1 to out10.
    for (int i = 1; i <= 10; ++i) {
      const std::string name = side + std::to_string(i);
      for (const Case& c : cases) {
        SCOPED_TRACE(name + " typed " + c.typed);
        test::ParamsPage p;
        p.f(name).type(c.typed);
        EXPECT_EQ(p.text(name), c.kept);
      }
      // Text set whole is judged whole. "abc" is still emptied, but "-3" parses and stands.
      test::ParamsPage p;
      p.f(name).setText("abc");
      EXPECT_EQ(p.text(name), "");
      p.f(name).setText("-3");  // set whole, as a preset or a parameter file does
      EXPECT_EQ(p.text(name), "-3");
    }
  }
}

// Typing "-" first would empty the field. A negative value is therefore reached by typing the
// digits and then editing the whole text to put the sign in front.
TEST(ScaleValues, ANegativeValueIsTypedDigitsFirstThenTheSignInFront) {
  test::ParamsPage p;
  p.f("in1").type("3");
  p.f("in1").edit("-3");
  EXPECT_EQ(p.text("in1"), "-3");
}

// Each preset writes only its own side's ten value fields and blanks those past its scale length.
// Example: "33" gives -3 to 3 without zero, six values, so the last four fields are emptied.
TEST(Presets, FillTheirOwnScaleOnly) {
  struct Case {
    std::string key;
    Names values;
  };
  const Case cases[] = {
      {"04", {"0", "1", "2", "3", "4", "", "", "", "", ""}},
      {"15", {"1", "2", "3", "4", "5", "", "", "", "", ""}},
      {"33", {"-3", "-2", "-1", "1", "2", "3", "", "", "", ""}},
      {"09", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"110", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"55", {"-5", "-4", "-3", "-2", "-1", "1", "2", "3", "4", "5"}},
  };
  for (const char* side : {"in", "out"}) {
    // The opposite side is filled with "88" so that any write the preset makes to it would show.
    const std::string other = std::string(side) == "in" ? "out" : "in";
    for (const Case& c : cases) {
      SCOPED_TRACE(side + c.key);
      test::ParamsPage p;
      // Markers in the missing-value fields prove the preset leaves them alone.
      p.f("inmis").setText("9999");
      p.f("outmis").setText("-1");
      for (int i = 1; i <= 10; ++i) {
        p.f(side + std::to_string(i)).setText("77");
        p.f(other + std::to_string(i)).setText("88");
      }
      p.f(side + c.key).click();  // the empty counts offer every preset
      for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(p.text(side + std::to_string(i)), c.values[i - 1]) << i;
        EXPECT_EQ(p.text(other + std::to_string(i)), "88") << i;
      }
      EXPECT_EQ(p.text("inres"), "");
      EXPECT_EQ(p.text("inmis"), "9999");
      EXPECT_EQ(p.text("outmis"), "-1");
    }
  }
}

// With count 5, only the 5-point presets act, so clicking the 0-9 preset writes nothing. Once the
// count is 10, the same click overwrites all ten fields, including in5's "5".
TEST(Presets, ADisabledPresetDoesNothing) {
  test::ParamsPage p;
  p.f("inres").setText("5");
  p.f("in09").click();
  EXPECT_EQ(p.text("in1"), "");
  p.f("in15").click();
  EXPECT_EQ(p.text("in5"), "5");
  p.f("inres").setText("10");
  p.f("in09").click();  // overwrites all ten
  EXPECT_EQ(p.text("in1"), "0");
  EXPECT_EQ(p.text("in10"), "9");
}

// Fourteen fields share the strict numeric rule: conditions, rem1, rem2, rem4, and the from and to
// fields of five conditions. A lone "-" or a comma decimal is emptied, whether it is typed or set.
TEST(NumericOnly, FourteenFieldsEmptyANonNumericText) {
  Names fields = {"conditions", "rem1", "rem2", "rem4"};
  for (int c = 1; c <= 5; ++c) {
    fields.push_back("con" + std::to_string(c) + "from");
    fields.push_back("con" + std::to_string(c) + "to");
  }
  for (const std::string& name : fields) {
    SCOPED_TRACE(name);
    test::ParamsPage p;
    p.f(name).type("-");
    EXPECT_EQ(p.text(name), "");
    // "3" is typed into the field the "-" left empty. The following "x" makes "3x", which is
    // emptied.
    p.f(name).type("3");
    EXPECT_EQ(p.text(name), "3");
    p.f(name).type("x");
    EXPECT_EQ(p.text(name), "");
    p.f(name).setText("12.5");
    EXPECT_EQ(p.text(name), "12.5");
    p.f(name).setText("1,5");
    EXPECT_EQ(p.text(name), "");
  }
}

// rem3 lets a text of up to two characters stand even when it is no number. So "-" and "-."
// survive each keystroke, and the handler sees every prefix. A third character that leaves a
// non-number, as "abc", empties the field.
TEST(NumericOnly, Rem3KeepsShortTextsSoMinusPointSevenCanBeTyped) {
  test::ParamsPage p;
  std::vector<std::string> seen;
  p.f("rem3").onChange([&] { seen.push_back(p.text("rem3")); });
  p.f("rem3").type("-.7");
  EXPECT_EQ(p.text("rem3"), "-.7");
  EXPECT_EQ(seen, (Names{"-", "-.", "-.7"}));

  p.f("rem3").setText("ab");
  EXPECT_EQ(p.text("rem3"), "ab");
  p.f("rem3").type("c");
  EXPECT_EQ(p.text("rem3"), "");
  p.f("rem3").setText("-.75");
  EXPECT_EQ(p.text("rem3"), "-.75");

  p.f("rem1").type("-");  // rem1 has no such grace
  EXPECT_EQ(p.text("rem1"), "");
}

// Names and exclusions skip the numeric rule. con1name holds ten characters, so once "Pre 2 post"
// fills it, the typed " x" is dropped.
TEST(NumericOnly, NamesAndExclusionsTakeAnyText) {
  test::ParamsPage p;
  p.f("con1name").type("Pre 2 post x");
  EXPECT_EQ(p.text("con1name"), "Pre 2 post");  // its ten characters
  p.f("exob1").type("abc");
  p.f("exstim8").type("-");
  EXPECT_EQ(p.text("exob1"), "abc");
  EXPECT_EQ(p.text("exstim8"), "-");
}

// Rows past the new conditions count keep their name and range texts.
TEST(NumericOnly, LoweringConditionsKeepsTheOtherRows) {
  test::ParamsPage p;
  p.f("conditions").setText("3");
  p.f("con3name").setText("third");
  p.f("con3from").setText("20");
  p.f("conditions").setText("1");
  EXPECT_EQ(p.text("con3name"), "third");
  EXPECT_EQ(p.text("con3from"), "20");
}

// inmis is disabled. Neither a non-numeric count nor a preset click alters it.
TEST(ScaleRules, InmisIsNeverEmptiedByTheRules) {
  test::ParamsPage p;
  p.f("inmis").setText("9999");
  p.f("inres").setText("x");
  p.f("in55").click();
  EXPECT_EQ(p.text("inmis"), "9999");
  EXPECT_FALSE(p.f("inmis").enabled());
}

}  // namespace
}  // namespace tabrix
