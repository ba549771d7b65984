// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's displays as the Output Options page offers them, one row each: the number,
// the page's caption, whether its save box can be checked, whether it is on by default and
// where the page places it. The engine keeps its own table (`scorva --list-displays`); a
// test holds the two together.
#include <array>
#include <cstddef>

namespace tabrix {

// Where the Output Options page places a display's row: the left column above the
// scattergram threshold, the left column below it, or the right column under the PCA button.
enum class DisplayPlace { LeftAboveThreshold, LeftBelowThreshold, Right };

struct DisplayRow {
  int number;
  const char* caption;  // the page's own text
  bool savable;
  bool onByDefault;
  DisplayPlace place;
};

inline constexpr int kDisplayCount = 19;

inline constexpr std::array<DisplayRow, kDisplayCount> kDisplays = {{
    {1, "  Raw ratings", true, true, DisplayPlace::LeftAboveThreshold},
    {2, "  Raw ratings if removals occur", true, true, DisplayPlace::LeftAboveThreshold},
    {3, "Correspondence among Observers", false, true, DisplayPlace::LeftAboveThreshold},
    {4, "  Analysis by Stimuli", true, true, DisplayPlace::LeftAboveThreshold},
    {5, "Distribution of Ratings", false, true, DisplayPlace::LeftAboveThreshold},
    {6, "Stimlus-level correlation table", false, true, DisplayPlace::LeftAboveThreshold},
    {7, "Condition-level correlation table", false, true, DisplayPlace::LeftAboveThreshold},
    {8, "Scattergram of two output measures", false, false, DisplayPlace::LeftAboveThreshold},
    {9, "  Z-scores", true, true, DisplayPlace::LeftBelowThreshold},
    {10, "  Least squares ratings", true, true, DisplayPlace::LeftBelowThreshold},
    {11, "  Baseline-adjusted Z-scores", true, true, DisplayPlace::LeftBelowThreshold},
    {12, "  Baseline-adjusted least squares ratings", true, true, DisplayPlace::LeftBelowThreshold},
    {13, "PCA Eigenvalues", false, false, DisplayPlace::Right},
    {14, "PCA Component loadings", false, false, DisplayPlace::Right},
    {15, "PCA Component scores", false, false, DisplayPlace::Right},
    {16, "PCA Scattergrams of loadings", false, false, DisplayPlace::Right},
    {17, "PCA Scattergrams of scores", false, false, DisplayPlace::Right},
    {18, "PCA Correlations of components", false, false, DisplayPlace::Right},
    {19, "Analysis by Observers", false, true, DisplayPlace::Right},
}};

// The row of display k (1 .. kDisplayCount).
constexpr const DisplayRow& displayRow(int k) {
  return kDisplays[static_cast<std::size_t>(k - 1)];
}

// Whether display k has a save box the user can change.
constexpr bool displaySaveEnabled(int k) {
  return displayRow(k).savable;
}

// The default check state of display k's display box.
constexpr int displayDefault(int k) {
  return displayRow(k).onByDefault ? 1 : 0;
}

}  // namespace tabrix
