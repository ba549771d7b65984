// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter table: one row per line of the parameter file, each row its own field and
// its own member, and each caption the page's own label for the field.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Displays.h"
#include "params/ParamRules.h"
#include "params/ParamTable.h"
#include "params/ParamsTestSupport.h"

namespace tabrix {
namespace {

using params::ItemKind;
using params::paramItems;

TEST(ParamTable, OneRowPerLineEachWithAFieldAndAMemberOfItsOwn) {
  test::ParamsPage p;
  // The parameter file's length: 59 lines, two a display, the threshold and the PCA options.
  ASSERT_EQ(paramItems().size(), std::size_t(59 + 2 * kDisplayCount + 3));
  std::set<const PageField*> fields;
  std::set<const void*> members;
  int line = 0;
  for (const params::ParamItem& item : paramItems()) {
    SCOPED_TRACE(item.line);
    EXPECT_EQ(item.line, ++line);
    fields.insert(&item.field(p.app));
    if (item.kind == ItemKind::Text) {
      ASSERT_TRUE(item.text);
      EXPECT_FALSE(item.number);
      members.insert(&item.text(p.app.st));
    } else {
      ASSERT_TRUE(item.number);
      EXPECT_FALSE(item.text);
      EXPECT_FALSE(item.what.empty());  // a message about the line names it
      members.insert(&item.number(p.app.st));
    }
    // A check item sits in a check box; the others are typed.
    const bool checkBox = item.field(p.app).kind() == FieldKind::CheckBox;
    EXPECT_EQ(checkBox, item.kind == ItemKind::Check);
  }
  EXPECT_EQ(fields.size(), paramItems().size());
  EXPECT_EQ(members.size(), paramItems().size());
}

TEST(ParamTable, CaptionsAreTheLabelsThePageShows) {
  test::ParamsPage p;
  int labelled = 0;
  for (const params::ParamItem& item : paramItems()) {
    const std::string& label = item.field(p.app).label();
    if (label.empty() || item.kind == ItemKind::Check || label == "Scale") continue;
    SCOPED_TRACE(item.caption);
    // "# of Responces (5-10)" adds the range to the caption.
    EXPECT_EQ(label.substr(0, item.caption.size()), item.caption);
    ++labelled;
  }
  EXPECT_EQ(labelled, 13);
}

TEST(ParamTable, ControlLineCaptionsNameEachLineOfTheFile) {
  using params::ControlLine;
  EXPECT_EQ(params::controlLineCaption(ControlLine::Title), "Title / Description");
  EXPECT_EQ(params::controlLineCaption(ControlLine::Condition, 3), "Condition 3");
  for (int k = 0; k < params::kControlLineKinds; ++k) {
    EXPECT_FALSE(params::controlLineCaption(static_cast<ControlLine>(k), 1).empty()) << k;
  }
}

}  // namespace
}  // namespace tabrix
