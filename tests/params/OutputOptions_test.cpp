// SPDX-License-Identifier: GPL-3.0-or-later
// The Output Options page: its boxes, resetParameters, the example, Clear, and the PCA
// options dialog's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/ParamRules.h"
#include "params/ParamsTestSupport.h"

namespace tabrix {
namespace {

std::string dis(int k) {
  return "outdis" + std::to_string(k);
}
std::string sav(int k) {
  return "outsav" + std::to_string(k);
}
// Only displays 1, 2, 4 and 9 to 12 have an enabled save box.
bool saveEnabled(int k) {
  return k == 1 || k == 2 || k == 4 || (k >= 9 && k <= 12);
}
// Displays 8 and 13 to 18 start unchecked. Every other display box starts checked.
int defaultDisplay(int k) {
  return (k == 8 || (k >= 13 && k <= 18)) ? 0 : 1;
}

// For each display row, the display box is an enabled check box in its default state, and only row
// 17 has no tooltip. Only save box 14 starts checked, with state 2. An enabled save box carries
// the caption as its text and has a tooltip, while a disabled one carries the caption as its
// label.
TEST(OutputPage, BoxesStartAsThePageDescribes) {
  const char* names[kDisplayCount] = {"  Raw ratings",
                                      "  Raw ratings if removals occur",
                                      "Correspondence among Observers",
                                      "  Analysis by Stimuli",
                                      "Distribution of Ratings",
                                      "Stimlus-level correlation table",
                                      "Condition-level correlation table",
                                      "Scattergram of two output measures",
                                      "  Z-scores",
                                      "  Least squares ratings",
                                      "  Baseline-adjusted Z-scores",
                                      "  Baseline-adjusted least squares ratings",
                                      "PCA Eigenvalues",
                                      "PCA Component loadings",
                                      "PCA Component scores",
                                      "PCA Scattergrams of loadings",
                                      "PCA Scattergrams of scores",
                                      "PCA Correlations of components",
                                      "Analysis by Observers"};
  test::ParamsPage p;
  for (int k = 1; k <= kDisplayCount; ++k) {
    SCOPED_TRACE(k);
    PageField& d = p.f(dis(k));
    PageField& s = p.f(sav(k));
    EXPECT_EQ(d.kind(), FieldKind::CheckBox);
    EXPECT_EQ(d.checkState(), defaultDisplay(k));
    EXPECT_TRUE(d.enabled());
    EXPECT_EQ(d.tooltip(), k == 17 ? "" : "Check to Display Output");
    EXPECT_EQ(s.checkState(), k == 14 ? 2 : 0);
    EXPECT_EQ(s.enabled(), saveEnabled(k));
    if (saveEnabled(k)) {
      EXPECT_EQ(s.text(), names[k - 1]);
      EXPECT_EQ(s.tooltip(), "Check to Save Output");
    } else {
      EXPECT_EQ(s.label(), names[k - 1]);
    }
  }
  EXPECT_EQ(p.text("scatterthresh"), ".9");
  EXPECT_EQ(p.f("scatterthresh").tooltip(),
            "Correlation Theshold for Display of Scattergram (0-1)");
  EXPECT_EQ(p.text("btnPCA"), "PCA Options");
}

// Every field of the Input Parameters page that Clear empties.
std::vector<std::string> clearedFields() {
  std::vector<std::string> names = {"intitle", "inres", "outres", "outmis", "conditions"};
  for (int i = 1; i <= 10; ++i) {
    names.push_back("in" + std::to_string(i));
    names.push_back("out" + std::to_string(i));
  }
  for (int i = 1; i <= 4; ++i) names.push_back("rem" + std::to_string(i));
  for (int i = 1; i <= 8; ++i) {
    names.push_back("exob" + std::to_string(i));
    names.push_back("exstim" + std::to_string(i));
  }
  for (int c = 1; c <= 5; ++c) {
    for (const char* part : {"name", "from", "to"})
      names.push_back("con" + std::to_string(c) + part);
  }
  return names;
}

// Clear empties every listed field and keeps inmis, path, names and vComponents. It enables all
// twelve presets because the counts are now empty, and it restores the display defaults. Enabled
// save boxes drop to 0, disabled ones keep the 1 given, the threshold returns to ".9", and no
// message box appears.
TEST(ResetParameters, ClearEmptiesTheInputPageAndRestoresTheOutputDefaults) {
  test::ParamsPage p;
  p.f("inmis").setText("9999");
  p.f("path").setText("/data/");
  p.f("names").setText("study");
  p.app.st.vComponents = "3";
  p.fillComplete();
  for (const std::string& n : clearedFields()) {
    // Any field fillComplete left empty gets "4", a text every field's rules accept, so each
    // listed field has something for Clear to remove.
    if (p.text(n).empty()) p.f(n).setText("4");
  }
  for (int k = 1; k <= kDisplayCount; ++k) {
    p.f(dis(k)).setCheck(1 - defaultDisplay(k));
    p.f(sav(k)).setCheck(1);
  }
  p.f("scatterthresh").setText(".5");

  p.f("btnReset").setVisible(true);
  p.f("btnReset").click();

  for (const std::string& n : clearedFields()) EXPECT_EQ(p.text(n), "") << n;
  EXPECT_EQ(p.text("inmis"), "9999");
  EXPECT_EQ(p.text("path"), "/data/");
  EXPECT_EQ(p.text("names"), "study");
  EXPECT_EQ(p.enabledPresets().size(), 12u);
  for (int k = 1; k <= kDisplayCount; ++k) {
    EXPECT_EQ(p.f(dis(k)).checkState(), defaultDisplay(k)) << k;
    // The disabled save boxes keep what they were given.
    EXPECT_EQ(p.f(sav(k)).checkState(), saveEnabled(k) ? 0 : 1) << k;
  }
  EXPECT_EQ(p.text("scatterthresh"), ".9");
  EXPECT_EQ(p.app.st.vComponents, "3");
  EXPECT_TRUE(p.h.boxes.empty());
}

// Save box 14 starts at state 2, and reset leaves it there like the other disabled save boxes.
TEST(ResetParameters, LeavesTheGrayedSaveBoxOfDisplay14) {
  test::ParamsPage p;
  resetParameters(p.app);
  EXPECT_EQ(p.f(sav(14)).checkState(), 2);
}

// The example overwrites earlier texts: exob2 and inmis end empty. outdis8 returns to its default,
// enabled outsav1 drops to 0, and disabled outsav13 keeps the 1 set by hand. The input scale reads
// 0 to 9, the output scale 1 to 10, and counts of 10 enable the six ten-point presets.
TEST(LoadExample, FillsBothPagesWithTheBuiltInSet) {
  test::ParamsPage p;
  p.f("exob2").setText("7");
  p.f("outdis8").setCheck(1);
  p.f("outsav1").setCheck(1);
  p.f("outsav13").setCheck(1);
  p.f("btnSample").setVisible(true);
  p.f("btnSample").click();

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"intitle", "Tabrix Sample"},
      {"inres", "10"},
      {"outres", "10"},
      {"outmis", "-1"},
      {"rem1", "5"},
      {"rem2", "5"},
      {"rem3", "-.7"},
      {"rem4", "2"},
      {"scatterthresh", ".9"},
      {"conditions", "3"},
      {"con1name", "baseline"},
      {"con2name", "MIXPRE"},
      {"con3name", "MIXPOST"},
      {"con4name", ""},
      {"con5name", ""},
      {"con1from", "1"},
      {"con2from", "11"},
      {"con3from", "25"},
      {"con4from", ""},
      {"con5from", ""},
      {"con1to", "10"},
      {"con2to", "24"},
      {"con3to", "35"},
      {"con4to", ""},
      {"con5to", ""},
      {"exob2", ""},
      {"inmis", ""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(p.text(name), value) << name;
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(p.text("in" + std::to_string(i)), std::to_string(i - 1));
    EXPECT_EQ(p.text("out" + std::to_string(i)), std::to_string(i));
  }
  EXPECT_EQ(p.enabledPresets(),
            (std::vector<std::string>{"in09", "in110", "in55", "out09", "out110", "out55"}));
  for (int k = 1; k <= kDisplayCount; ++k)
    EXPECT_EQ(p.f(dis(k)).checkState(), defaultDisplay(k)) << k;
  EXPECT_EQ(p.f("outsav1").checkState(), 0);
  EXPECT_EQ(p.f("outsav13").checkState(), 1);
  EXPECT_EQ(p.f("outsav14").checkState(), 2);
}

// A second loadExample leaves every field's text and check state as a single call does, and Clear
// afterwards still empties every cleared field.
TEST(LoadExample, TwiceIsOnceAndThenClearLeavesTheDefaults) {
  test::ParamsPage once, twice;
  loadExample(once.app);
  loadExample(twice.app);
  loadExample(twice.app);
  for (const PageField& f : once.app.frmMain.all()) {
    EXPECT_EQ(f.text(), twice.text(f.name())) << f.name();
    EXPECT_EQ(f.checkState(), twice.f(f.name()).checkState()) << f.name();
  }
  resetParameters(twice.app);
  for (const std::string& n : clearedFields()) EXPECT_EQ(twice.text(n), "") << n;
}

// The example neither closes an open dialog nor touches it. Text1 shows the stored "2" with the
// typed "5" after it, and the stored vComponents stays "2".
TEST(LoadExample, LeavesAnOpenPcaDialogAndItsValues) {
  test::ParamsPage p;
  p.app.st.vComponents = "2";
  showPcaDialog(p.app);
  (*p.app.frmPCA)["Text1"].type("5");
  loadExample(p.app);
  ASSERT_TRUE(p.app.frmPCA);
  EXPECT_EQ((*p.app.frmPCA)["Text1"].text(), "25");
  EXPECT_EQ(p.app.st.vComponents, "2");
}

// Each test gets a fresh page. openByButton clicks btnPCA and stops the test if no dialog exists
// afterwards.
class PcaDialog : public ::testing::Test {
 protected:
  test::ParamsPage p;
  FieldRegistry& dialog() { return *p.app.frmPCA; }
  void openByButton() {
    p.f("btnPCA").click();
    ASSERT_TRUE(p.app.frmPCA);
  }
};

// Opening reads the stored values into the dialog. OK (Command1) stores both texts as they are,
// even a non-number, and destroys the dialog, so frmPCA is empty. The next click builds a new
// dialog from the new values and counts a second show.
TEST_F(PcaDialog, OpensWithTheStoredValuesAndOkStoresAndDestroys) {
  p.app.st.vComponents = "3";
  p.app.st.vEigenvalue = "1.0";
  EXPECT_FALSE(p.app.frmPCA);
  openByButton();
  EXPECT_EQ(p.h.pcaShows, 1);
  EXPECT_EQ(dialog().caption(), "PCA Options");
  EXPECT_EQ(dialog()["Text1"].text(), "3");
  EXPECT_EQ(dialog()["Text2"].text(), "1.0");
  dialog()["Text1"].setText("4");
  dialog()["Text2"].setText("anything");
  dialog()["Command1"].click();  // the dialog goes away inside its own Click
  EXPECT_FALSE(p.app.frmPCA);
  EXPECT_EQ(p.h.pcaDestroys, 1);
  EXPECT_EQ(p.app.st.vComponents, "4");
  EXPECT_EQ(p.app.st.vEigenvalue, "anything");

  openByButton();  // a fresh dialog from the stored values
  EXPECT_EQ(dialog()["Text1"].text(), "4");
  EXPECT_EQ(p.h.pcaShows, 2);
}

// Clicking the button while the dialog is open keeps the same object and its unconfirmed "6",
// counts another show, and stores nothing.
TEST_F(PcaDialog, ShowingItAgainOnlyRaisesItWithItsTexts) {
  openByButton();
  dialog()["Text1"].type("6");
  FieldRegistry* first = p.app.frmPCA.get();
  openByButton();
  EXPECT_EQ(p.app.frmPCA.get(), first);
  EXPECT_EQ(dialog()["Text1"].text(), "6");
  EXPECT_EQ(p.h.pcaShows, 2);
  EXPECT_EQ(p.app.st.vComponents, "");
}

// closePcaDialog destroys without storing, so the reopened dialog shows the stored "3" rather than
// "9". A call with no dialog counts no destroy.
TEST_F(PcaDialog, CloseControlDestroysWithoutStoring) {
  p.app.st.vComponents = "3";
  openByButton();
  dialog()["Text1"].setText("9");
  closePcaDialog(p.app);
  EXPECT_FALSE(p.app.frmPCA);
  EXPECT_EQ(p.h.pcaDestroys, 1);
  EXPECT_EQ(p.app.st.vComponents, "3");
  openByButton();
  EXPECT_EQ(dialog()["Text1"].text(), "3");
  closePcaDialog(p.app);
  closePcaDialog(p.app);  // nothing left to close
  EXPECT_EQ(p.h.pcaDestroys, 2);
}

// Clear (Command2) empties both texts and then focuses Text1, so a view sees Text before Focus.
// The state changes only when OK follows, and then both members become empty.
TEST_F(PcaDialog, ClearEmptiesAndFocusesText1ButStoresOnlyOnOk) {
  p.app.st.vComponents = "3";
  p.app.st.vEigenvalue = "1";
  openByButton();
  std::vector<FieldProperty> text1Events;
  dialog()["Text1"].addView([&](PageField&, FieldProperty what) { text1Events.push_back(what); });
  dialog()["Command2"].click();
  EXPECT_EQ(dialog()["Text1"].text(), "");
  EXPECT_EQ(dialog()["Text2"].text(), "");
  EXPECT_EQ(text1Events, (std::vector<FieldProperty>{FieldProperty::Text, FieldProperty::Focus}));
  EXPECT_EQ(p.app.st.vComponents, "3");

  closePcaDialog(p.app);  // Clear then close: nothing stored
  EXPECT_EQ(p.app.st.vComponents, "3");
  EXPECT_EQ(p.app.st.vEigenvalue, "1");

  openByButton();
  dialog()["Command2"].click();
  dialog()["Command1"].click();  // Clear then OK: both emptied
  EXPECT_EQ(p.app.st.vComponents, "");
  EXPECT_EQ(p.app.st.vEigenvalue, "");
}

// getParameters takes the open dialog's current texts even without OK and leaves the dialog open.
// Setting the text empty first makes the typed "4" the whole text.
TEST_F(PcaDialog, UnconfirmedEditsAreTakenOverByGetParameters) {
  p.fillComplete();
  p.app.st.vComponents = "2";
  openByButton();
  dialog()["Text1"].setText("");
  dialog()["Text1"].type("4");
  ASSERT_TRUE(getParameters(p.app));
  EXPECT_EQ(p.app.st.vComponents, "4");
  EXPECT_TRUE(p.app.frmPCA);  // still open
}

// With no dialog, getParameters creates one hidden from the stored values, with no show counted,
// and copies those same values back. The button then shows that instance as it is.
TEST_F(PcaDialog, AddressedFromCodeItIsCreatedHiddenFromTheStoredValues) {
  p.fillComplete();
  p.app.st.vComponents = "2";
  p.app.st.vEigenvalue = ".5";
  ASSERT_TRUE(getParameters(p.app));
  ASSERT_TRUE(p.app.frmPCA);
  EXPECT_EQ(p.h.pcaShows, 0);
  EXPECT_EQ(p.app.st.vComponents, "2");
  EXPECT_EQ(p.app.st.vEigenvalue, ".5");
  p.f("btnPCA").click();  // the hidden dialog is shown as it is
  EXPECT_EQ(p.h.pcaShows, 1);
  EXPECT_EQ(dialog()["Text2"].text(), ".5");
}

TEST_F(PcaDialog, AClosedDialogsButtonsNoLongerReachTheState) {
  openByButton();
  FieldRegistry* old = p.app.frmPCA.get();
  dialog()["Command1"].click();
  // A late click on the closed dialog (a window still on its way out) changes nothing.
  (*old)["Text1"].setText("late");
  (*old)["Command1"].click();
  // vComponents keeps the empty text that OK stored and destroys stay at 1, so the late edit and
  // OK neither stored "late" nor destroyed again.
  EXPECT_EQ(p.app.st.vComponents, "");
  EXPECT_EQ(p.h.pcaDestroys, 1);
}

}  // namespace
}  // namespace tabrix
