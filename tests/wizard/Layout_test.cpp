// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/Layout.h"

#include <gtest/gtest.h>

namespace tabrix {
namespace {

// For a 9510 x 7005 client area, the output, summary and instructions frames share the data
// frame's rectangle. Only the input frame takes the full client height.
TEST(Layout, PlacesFramesAndFollowingControls) {
  PageLayout l = layoutPages(9510, 7005);
  EXPECT_EQ(l.fraData, (TwipRect{0, 480, 9510, 6255}));
  EXPECT_EQ(l.fraInput, (TwipRect{0, 480, 9510, 7005}));  // full client height
  EXPECT_EQ(l.fraOutput, l.fraData);
  EXPECT_EQ(l.fraSummary, l.fraData);
  EXPECT_EQ(l.fraInstructions, l.fraData);
  EXPECT_EQ(l.grid, (TwipRect{120, 1050, 9310, 5155}));
  EXPECT_EQ(l.summary, (TwipRect{240, 600, 7110, 5415}));
  EXPECT_EQ(l.summaryButtonsLeft, 7710);
  EXPECT_EQ(l.countNumbersLeft, 8790);
  EXPECT_EQ(l.countLabelsLeft, 7170);
}

// A client area smaller than the fixed offsets clamps widths and heights to 0 and never lets them
// go negative.
TEST(Layout, TinyClientAreaGivesNoNegativeSizes) {
  PageLayout l = layoutPages(100, 500);
  EXPECT_EQ(l.fraData.height, 0);
  EXPECT_EQ(l.grid.width, 0);
  EXPECT_EQ(l.grid.height, 0);
  EXPECT_EQ(l.summary.width, 0);
}

// One step raises a short height to 7695 before it touches the width. The width is raised to 9630
// only when the height is already enough. In every case shown, enforceMinimumSize ends at no less
// than 9630 x 7695.
TEST(Layout, MinimumSizeRaisesHeightFirstThenWidth) {
  struct Case {
    TwipSize in, firstRound, final;
  } cases[] = {
      {{8000, 6000}, {8000, 7695}, {9630, 7695}},
      {{8000, 9000}, {9630, 9000}, {9630, 9000}},
      {{12000, 6000}, {12000, 7695}, {12000, 7695}},
      {{9630, 7695}, {9630, 7695}, {9630, 7695}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(minimumSizeStep(c.in), c.firstRound) << c.in.width << "x" << c.in.height;
    EXPECT_EQ(enforceMinimumSize(c.in), c.final) << c.in.width << "x" << c.in.height;
  }
}

// At 1440 twips per inch, 9630 twips at 96 DPI are 9630 * 96 / 1440 = 642 pixels. A resolution of
// 0 gives 0 instead of dividing by zero.
TEST(Layout, TwipsFollowTheLogicalResolution) {
  EXPECT_EQ(twipsToPixels(9630, 96), 642);
  EXPECT_EQ(twipsToPixels(1440, 144), 144);
  EXPECT_DOUBLE_EQ(pixelsToTwips(642, 96), 9630);
  EXPECT_DOUBLE_EQ(pixelsToTwips(10, 0), 0);
}

}  // namespace
}  // namespace tabrix
