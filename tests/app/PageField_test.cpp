// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PageField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FieldRegistry.h"
#include "app/MainForm.h"

namespace tabrix {
namespace {

// Setting the same text again is no change, so the two sets of "7" count once and the set to ""
// counts again.
TEST(PageField, ChangeRunsOnlyWhenTheTextReallyChanges) {
  PageField f("inres", FieldKind::TextBox);
  int changes = 0;
  f.onChange([&] { ++changes; });
  f.setText("7");
  f.setText("7");
  EXPECT_EQ(changes, 1);
  f.setText("");
  EXPECT_EQ(changes, 2);
}

TEST(PageField, HandlersRunNestedInsideTheCallerThatSetTheText) {
  // Two fields mirroring each other, as the two counts of the scales do: the nested set
  // back to the same text ends the recursion.
  PageField a("a", FieldKind::TextBox), b("b", FieldKind::TextBox);
  std::vector<std::string> log;
  a.onChange([&] {
    log.push_back("a:" + a.text());
    b.setText(a.text());
  });
  b.onChange([&] {
    log.push_back("b:" + b.text());
    a.setText(b.text());
  });
  // a's handler logs and sets b, whose handler sets a back to "10"; that set is no change, so
  // nothing more runs and the log holds two entries.
  a.setText("10");
  EXPECT_EQ(log, (std::vector<std::string>{"a:10", "b:10"}));
  EXPECT_EQ(b.text(), "10");
}

TEST(PageField, TypingHonoursMaxLengthMultiLineAndKeyPress) {
  PageField name("con1name", FieldKind::TextBox);
  // Text beyond the maximum length is dropped: of 12 typed characters the first 10 remain.
  name.withMaxLength(10);
  name.type("abcdefghijKL");
  EXPECT_EQ(name.text(), "abcdefghij");

  PageField rem("rem1", FieldKind::TextBox);
  rem.multiLineBox();
  // A multi-line box turns a typed carriage return into "\r\n"; a single-line box drops it, so
  // "x\ry" gives "xy".
  rem.type("5\r");
  EXPECT_EQ(rem.text(), "5\r\n");
  PageField single("intitle", FieldKind::TextBox);
  single.type("x\ry");
  EXPECT_EQ(single.text(), "xy");

  // Each typed character is its own change, so a rule sees the intermediate texts.
  PageField t("t", FieldKind::TextBox);
  std::vector<std::string> seen;
  t.onChange([&] { seen.push_back(t.text()); });
  int enters = 0;
  // The handler gets the key by reference; setting it to 0 swallows Enter, which is counted once.
  t.onKeyPress([&](int& key) {
    if (key == 13) {
      ++enters;
      key = 0;
    }
  });
  // Three characters change the text three times, to "-", "-." and "-.7"; the swallowed Enter adds
  // no entry.
  t.type("-.7\r");
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-.", "-.7"}));
  EXPECT_EQ(enters, 1);

  PageField m("missingValue", FieldKind::TextBox);
  m.withMaxLength(4);
  // edit honours the length limit as typing does: "123456" keeps "1234".
  m.edit("123456");
  EXPECT_EQ(m.text(), "1234");
}

// A check state is 0, 1 or 2; 3 and -1 are refused and leave the 2 set before them.
TEST(PageField, CheckStateOutsideZeroToTwoIsRefused) {
  PageField c("outsav13", FieldKind::CheckBox);
  EXPECT_TRUE(c.setCheck(2));
  EXPECT_FALSE(c.setCheck(3));
  EXPECT_FALSE(c.setCheck(-1));
  EXPECT_EQ(c.checkState(), 2);
}

// Three clicks, made while enabled, while disabled and while hidden: only the first reaches the
// handler.
TEST(PageField, UserClicksReachOnlyEnabledVisibleControls) {
  PageField b("btnOpenData", FieldKind::Button);
  int clicks = 0;
  b.onClick([&] { ++clicks; });
  b.click();
  b.setEnabled(false);
  b.click();
  b.setEnabled(true);
  b.setVisible(false);
  b.click();
  EXPECT_EQ(clicks, 1);
}

// A view is told which property changed; the repeated "9999" is no change and tells it nothing, so
// two entries arrive.
TEST(PageField, ViewsSeeEveryChangeFromCode) {
  PageField f("inmis", FieldKind::TextBox);
  std::vector<FieldProperty> seen;
  f.addView([&](PageField&, FieldProperty p) { seen.push_back(p); });
  f.setText("9999");
  f.setEnabled(false);
  f.setText("9999");
  EXPECT_EQ(seen, (std::vector<FieldProperty>{FieldProperty::Text, FieldProperty::Enabled}));
}

TEST(FieldRegistry, MainWindowHasEveryNamedFieldInItsInitialState) {
  MainForm f;
  EXPECT_EQ(f["missingValue"].maxLength(), 4);
  EXPECT_TRUE(f["missingValue"].rightAligned());
  EXPECT_FALSE(f["btnOpenData"].enabled());
  EXPECT_FALSE(f["MSFlexGrid1"].visible());
  EXPECT_FALSE(f["inmis"].enabled());
  EXPECT_TRUE(f["rem3"].multiLine());
  EXPECT_EQ(f["con3name"].tooltip(), "Enter the Name of the Third Condition");
  EXPECT_EQ(f["con5to"].tooltip(), "Enter the Range of Values for the Fifth Condition");
  EXPECT_EQ(f["exstim4"].tooltip(), "Enter the # of the Simulus to Remove");
  EXPECT_EQ(f["outres"].tooltip(), "Enter the # of Responces for the Output Scale");
  EXPECT_EQ(f["in33"].text(), "-3 to 3");
  EXPECT_EQ(f["scatterthresh"].text(), ".9");
  EXPECT_EQ(f["outsav14"].checkState(), 2);
  EXPECT_EQ(f["outsav4"].text(), "  Analysis by Stimuli");
  EXPECT_TRUE(f["outdis17"].tooltip().empty());
  EXPECT_EQ(f["outdis16"].tooltip(), "Check to Display Output");
  EXPECT_FALSE(f["outsav3"].enabled());
  EXPECT_FALSE(f["mnuFile"].enabled());
  EXPECT_EQ(f["mnuHelpAbout"].text(), "&About ");
  EXPECT_EQ(f["sbStatusBar"].text(), "Enter the value that denotes a missing value");
  // Displays 8 and 13 to 18 start unchecked, and all others checked.
  for (int k = 1; k <= kDisplayCount; ++k) {
    EXPECT_EQ(f["outdis" + std::to_string(k)].checkState(),
              (k == 8 || (k >= 13 && k <= 18)) ? 0 : 1)
        << k;
  }
  // Toolbar index 3 names no field, so its name is empty.
  EXPECT_EQ(toolbarFieldName(4), "tbBack");
  EXPECT_EQ(toolbarFieldName(3), "");
  // An unknown name throws std::out_of_range rather than creating a field.
  EXPECT_THROW(f["nosuch"], std::out_of_range);
}

}  // namespace
}  // namespace tabrix
