// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSettings.h"

#include <gtest/gtest.h>

#include "support/FakeHost.h"

namespace tabrix {
namespace {

// Nothing is stored yet, so LastPath comes back as the program folder and the default 9630 by 7695
// window is centred on a 28800 by 16200 screen: left (28800-9630)/2 = 9585 and top (16200-7695)/2
// = 4252.5, so a position may be fractional.
TEST(WindowSettings, FirstStartCentresTheDefaultWindow) {
  test::FakeHost h;
  std::string last;
  WindowGeometry g = restoreWindowSettings(h, "/opt/tabrix", 28800, 16200, last);
  EXPECT_EQ(last, "/opt/tabrix");
  EXPECT_EQ(g.width, 9630);
  EXPECT_EQ(g.height, 7695);
  EXPECT_EQ(g.left, (28800 - 9630) / 2.0);
  EXPECT_EQ(g.top, (16200 - 7695) / 2.0);
}

TEST(WindowSettings, RoundTripAndTheMinimizedCase) {
  test::FakeHost h;
  // Writes the last path first, then the four geometry keys in that order, each as its own text,
  // so a negative left and a fractional top come back unchanged.
  saveWindowSettings(h, {-60, 1185.5, 12000, 9000}, false, "/data/site/");
  EXPECT_EQ(h.settingsWrites, (std::vector<std::string>{"LastPath", "MainLeft", "MainTop",
                                                        "MainWidth", "MainHeight"}));
  EXPECT_EQ(h.settings["Tabrix/Settings/MainLeft"], "-60");
  EXPECT_EQ(h.settings["Tabrix/Settings/MainTop"], "1185.5");
  std::string last;
  WindowGeometry g = restoreWindowSettings(h, "/opt/tabrix", 28800, 16200, last);
  EXPECT_EQ(last, "/data/site/");
  EXPECT_EQ(g.left, -60);
  EXPECT_EQ(g.top, 1185.5);
  EXPECT_EQ(g.width, 12000);
  EXPECT_EQ(g.height, 9000);

  h.settingsWrites.clear();
  // A minimized window writes nothing at all, so the stored path and geometry stay as they were.
  saveWindowSettings(h, {1, 2, 3, 4}, true, "/elsewhere/");
  EXPECT_TRUE(h.settingsWrites.empty());
  EXPECT_EQ(h.settings["Tabrix/Settings/LastPath"], "/data/site/");
}

// A stored text that is no number reads as if absent, empty text included, so only that key falls
// back to its default.
TEST(WindowSettings, AStoredValueThatIsNoNumberReadsAsAbsent) {
  test::FakeHost h;
  h.settings["Tabrix/Settings/MainWidth"] = "wide";
  h.settings["Tabrix/Settings/MainLeft"] = "";
  std::string last;
  WindowGeometry g = restoreWindowSettings(h, "/opt/tabrix", 28800, 16200, last);
  EXPECT_EQ(g.width, 9630);
  EXPECT_EQ(g.left, (28800 - 9630) / 2.0);
}

}  // namespace
}  // namespace tabrix
