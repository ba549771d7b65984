// SPDX-License-Identifier: GPL-3.0-or-later
// getParameters and putParameters: the pairs, the 16-bit conversions, where each stops
// on failure, and the round trip through the analysis state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "params/ParamRules.h"
#include "params/ParamsTestSupport.h"

namespace tabrix {
namespace {

// Integer fields are converted by rounding half to even: 7.5 to 8, 6.5 to 6, 2.5 to 2, and -0.5 to
// 0. Leading zeros, an exponent and surrounding spaces are accepted, and the signed 16-bit limits
// -32768 and 32767 pass.
TEST(GetParameters, IntegerFieldsRoundHalfToEven) {
  struct Case {
    std::string field, text;
    int value;
  };
  const Case cases[] = {
      {"outres", "7.5", 8},     {"outres", "6.5", 6},       {"outres", "10", 10},
      {"conditions", "2.5", 2}, {"conditions", "-3", -3},   {"rem1", "05", 5},
      {"rem2", "32767", 32767}, {"rem2", "-32768", -32768}, {"rem4", " 1e2 ", 100},
      {"rem4", "-0.5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + "=" + c.text);
    test::ParamsPage p;
    // fillComplete gives the other fields valid values, so only the field under test can affect
    // the result.
    p.fillComplete();
    p.f(c.field).setText(c.text);
    // This confirms the editing rules kept the text, so the conversion sees it exactly as written.
    ASSERT_EQ(p.text(c.field), c.text);
    EXPECT_TRUE(getParameters(p.app));
    // Maps each integer field to the state member it fills. outres, not inres, feeds vNumValues.
    const std::map<std::string, int> members = {{"outres", p.app.st.vNumValues},
                                                {"conditions", p.app.st.vNumConditions},
                                                {"rem1", p.app.st.vRem1},
                                                {"rem2", p.app.st.vRem2},
                                                {"rem4", p.app.st.vRem4}};
    EXPECT_EQ(members.at(c.field), c.value);
  }
}

// A state whose every member differs from what the example page holds.
void markState(AnalysisState& st) {
  st.vInTitle = "old";
  st.vNumValues = 99;
  st.vIn.fill("old");
  st.vOutMis = "old";
  st.vOut.fill("old");
  st.vNumConditions = 99;
  st.vCon.fill({"old", "old", "old"});
  st.vRem1 = st.vRem2 = st.vRem4 = 99;
  st.vRem3 = "old";
  st.vExOb.fill("old");
  st.vExStim.fill("old");
  // Check-state arrays get 2 as their marker, while text members get "old" and integers get 99.
  st.vOutDis.fill(2);
  st.vOutSav.fill(2);
  st.vScatterThresh = "old";
  st.vComponents = "old";
  st.vEigenvalue = "old";
}

// getParameters copies the pairs in a fixed order. It returns false at the first integer
// conversion that fails, leaving that pair and every later one untouched, and it shows no message
// box. Example: an empty outres fails pair 2, so only the title is copied; 40000 is past the
// 16-bit range; rem4 is pair 11, so ten pairs are copied.
TEST(GetParameters, StopsAtTheFirstFailingConversion) {
  struct Case {
    std::string field, text;
    int pairsCopied;  // pairs before the failing one
  };
  const Case cases[] = {{"outres", "", 1},    {"outres", "40000", 1}, {"conditions", "", 5},
                        {"rem1", "99999", 7}, {"rem2", "", 8},        {"rem4", "-99999", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + "=" + c.text);
    test::ParamsPage p;
    p.fillComplete();
    // exob1 gets a text so that pair 12's copy shows as a change from the marker.
    p.f("exob1").setText("12");
    markState(p.app.st);
    p.f(c.field).setText(c.text);
    EXPECT_FALSE(getParameters(p.app));
    const AnalysisState& st = p.app.st;
    // One flag per pair: was the member overwritten from the page?
    const std::vector<bool> copied = {
        st.vInTitle != "old",    st.vNumValues != 99,    st.vIn[0] != "old",
        st.vOutMis != "old",     st.vOut[0] != "old",    st.vNumConditions != 99,
        st.vCon[4].to != "old",  st.vRem1 != 99,         st.vRem2 != 99,
        st.vRem3 != "old",       st.vRem4 != 99,         st.vExOb[0] != "old",
        st.vExStim[0] != "old",  st.vOutSav.back() != 2, st.vScatterThresh != "old",
        st.vComponents != "old", st.vEigenvalue != "old"};
    // Exactly the first pairsCopied flags must be set. For example, an empty conditions fails at
    // pair 6, so pairs 1 to 5 are copied.
    for (int pair = 1; pair <= 17; ++pair) {
      EXPECT_EQ(copied[pair - 1], pair <= c.pairsCopied) << "pair " << pair;
    }
    EXPECT_TRUE(p.h.boxes.empty());
  }
}

// putParameters sends texts through the page's editing rules. "x" in in3 is emptied on the page
// while the state keeps it, "ab" in con2from is emptied, and rem3's "-.7" stands. outres 0 is
// mirrored into inres and enables no preset. A disabled save box still takes its check value.
TEST(PutParameters, TextsPassTheFieldsRules) {
  test::ParamsPage p;
  AnalysisState& st = p.app.st;
  st.vNumValues = 0;
  st.vIn[2] = "x";
  st.vRem1 = -1;
  st.vRem3 = "-.7";
  st.vCon[1].from = "ab";
  st.vOutSav[12] = 1;
  st.vOutDis[7] = 2;
  EXPECT_TRUE(putParameters(p.app));
  EXPECT_EQ(p.text("outres"), "0");
  EXPECT_EQ(p.text("inres"), "0");
  EXPECT_TRUE(p.enabledPresets().empty());
  EXPECT_EQ(p.text("in3"), "");
  EXPECT_EQ(st.vIn[2], "x");
  EXPECT_EQ(p.text("rem1"), "-1");
  EXPECT_EQ(p.text("rem3"), "-.7");
  EXPECT_EQ(p.text("con2from"), "");
  EXPECT_EQ(p.f("outsav13").checkState(), 1);
  EXPECT_FALSE(p.f("outsav13").enabled());
  EXPECT_EQ(p.f("outdis8").checkState(), 2);

  st.vRem3 = "ab";  // two characters: rem3 keeps it
  putParameters(p.app);
  EXPECT_EQ(p.text("rem3"), "ab");

  // Clear and the example leave a disabled save box as the file gave it.
  resetParameters(p.app);
  loadExample(p.app);
  EXPECT_EQ(p.f("outsav13").checkState(), 1);
}

// A check value of 3 cannot be held by a box, so putParameters returns false at outdis5. Pairs
// through 13 and display row 4 are written, outdis5 onward keep the example's states,
// scatterthresh stays ".9", and the dialog is not created.
TEST(PutParameters, StopsAtACheckValueABoxCannotHold) {
  test::ParamsPage p;
  loadExample(p.app);
  AnalysisState& st = p.app.st;
  markState(st);
  st.vOutDis.fill(0);
  st.vOutSav.fill(0);
  st.vOutDis[4] = 3;  // vOutDis5
  EXPECT_FALSE(putParameters(p.app));
  EXPECT_EQ(p.text("exstim8"), "old");        // pair 13 done
  EXPECT_EQ(p.f("outsav4").checkState(), 0);  // display 4 done
  EXPECT_EQ(p.f("outdis5").checkState(), 1);  // the failing box and all after: as they were
  EXPECT_EQ(p.f("outdis19").checkState(), 1);
  EXPECT_EQ(p.text("scatterthresh"), ".9");
  EXPECT_FALSE(p.app.frmPCA);  // never addressed

  // Now the -1 in save box 19 fails the last row only after outdis19 has been written, so each row
  // writes its display box before its save box. The threshold is still never reached.
  st.vOutDis[4] = 0;
  st.vOutSav[18] = -1;
  EXPECT_FALSE(putParameters(p.app));
  EXPECT_EQ(p.f("outdis19").checkState(), 0);
  EXPECT_EQ(p.text("scatterthresh"), ".9");
}

// With the dialog open, putParameters writes the stored texts into it and replaces the "8" typed
// there.
TEST(PutParameters, FillsTheOpenPcaDialog) {
  test::ParamsPage p;
  showPcaDialog(p.app);
  (*p.app.frmPCA)["Text1"].type("8");
  p.app.st.vComponents = "3";
  p.app.st.vEigenvalue = "1.5";
  putParameters(p.app);
  EXPECT_EQ((*p.app.frmPCA)["Text1"].text(), "3");
  EXPECT_EQ((*p.app.frmPCA)["Text2"].text(), "1.5");
}

// Every field the binding carries, with its texts or check states.
std::map<std::string, std::string> boundFields(test::ParamsPage& p) {
  std::vector<std::string> names = {"intitle", "outres", "inres", "outmis", "conditions",
                                    "rem1",    "rem2",   "rem3",  "rem4",   "scatterthresh"};
  for (int i = 1; i <= 10; ++i) {
    names.push_back("in" + std::to_string(i));
    names.push_back("out" + std::to_string(i));
  }
  for (int c = 1; c <= 5; ++c) {
    for (const char* part : {"name", "from", "to"})
      names.push_back("con" + std::to_string(c) + part);
  }
  for (int i = 1; i <= 8; ++i) {
    names.push_back("exob" + std::to_string(i));
    names.push_back("exstim" + std::to_string(i));
  }
  std::map<std::string, std::string> out;
  for (const auto& n : names) out[n] = p.text(n);
  for (int k = 1; k <= kDisplayCount; ++k) {
    for (const char* box : {"outdis", "outsav"}) {
      std::string n = box + std::to_string(k);
      out[n] = std::to_string(p.f(n).checkState());
    }
  }
  FieldRegistry& pca = pcaDialog(p.app);
  out["Text1"] = pca["Text1"].text();
  out["Text2"] = pca["Text2"].text();
  return out;
}

// Every bound field is set, read into the state, wiped, and then brought back. Only the five
// integer fields differ from the start: they return as the decimal of the converted value.
// Examples: "7.5" becomes 8, "+3" becomes 3, and " 4 " becomes 4.
TEST(FormBinding, GetThenPutRestoresEveryBoundField) {
  test::ParamsPage p;
  p.f("intitle").setText("Study 4, pilot");
  p.f("outres").setText("7.5");
  for (int i = 1; i <= 10; ++i) {
    p.f("in" + std::to_string(i)).setText(std::to_string(i * 3) + ".5");
    p.f("out" + std::to_string(i)).setText(std::to_string(-i));
  }
  p.f("outmis").setText("any text");
  p.f("conditions").setText("2.0");
  for (int c = 1; c <= 5; ++c) {
    const std::string n = std::to_string(c);
    p.f("con" + n + "name").setText("cond " + n);
    p.f("con" + n + "from").setText(std::to_string(c * 10));
    p.f("con" + n + "to").setText(std::to_string(c * 10 + 9));
  }
  p.f("rem1").setText("05");
  p.f("rem2").setText("+3");
  p.f("rem3").setText("x");
  p.f("rem4").setText(" 4 ");
  for (int i = 1; i <= 8; ++i) {
    p.f("exob" + std::to_string(i)).setText("ob" + std::to_string(i));
    p.f("exstim" + std::to_string(i)).setText(std::to_string(i + 100));
  }
  for (int k = 1; k <= kDisplayCount; ++k) {
    p.f("outdis" + std::to_string(k)).setCheck(k % 3);
    p.f("outsav" + std::to_string(k)).setCheck((k + 1) % 3);
  }
  p.f("scatterthresh").setText(".75");
  showPcaDialog(p.app);
  (*p.app.frmPCA)["Text1"].type("4");
  (*p.app.frmPCA)["Text2"].type("0.8");

  auto before = boundFields(p);
  ASSERT_TRUE(getParameters(p.app));
  // Wipe the page, close the dialog, then bring everything back from the state.
  resetParameters(p.app);
  // Clear leaves disabled save boxes as they were. Zeroing every save box by hand shows that their
  // restored states come from the state.
  for (int k = 1; k <= kDisplayCount; ++k) p.f("outsav" + std::to_string(k)).setCheck(0);
  closePcaDialog(p.app);
  ASSERT_TRUE(putParameters(p.app));
  auto after = boundFields(p);

  // The five integer fields come back in plain decimal form.
  before["outres"] = before["inres"] = "8";
  before["conditions"] = "2";
  before["rem1"] = "5";
  before["rem2"] = "3";
  before["rem4"] = "4";
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tabrix
