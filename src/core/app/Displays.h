// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's displays as the Output Options page offers them, one row each: the number,
// the page's caption, whether its save box can be checked, whether it is on by default and
// where the page places it. The engine keeps its own table (`scorva --list-displays`); a
// test holds the two together.
#include <array>
#include <cstddef>

#include "app/Translate.h"

namespace tabrix {

// Where the Output Options page places a display's row: the left column above the
// scattergram threshold, the left column below it, or the right column under the PCA button.
enum class DisplayPlace { LeftAboveThreshold, LeftBelowThreshold, Right };

struct DisplayRow {
  int number;
  const char* caption;  // the page's own text (in English; translateMarked("Displays", ...))
  bool savable;
  bool onByDefault;
  DisplayPlace place;
};

inline constexpr int kDisplayCount = 19;

// The display whose box also turns the principal-component analysis on (the first of the
// PCA column: eigenvalues).
inline constexpr int kPcaDisplay = 13;

inline constexpr std::array<DisplayRow, kDisplayCount> kDisplays = {{
    {1, TABRIX_TRANSLATE_NOOP("Displays", "  Raw ratings"), true, true,
     DisplayPlace::LeftAboveThreshold},
    {2, TABRIX_TRANSLATE_NOOP("Displays", "  Raw ratings if removals occur"), true, true,
     DisplayPlace::LeftAboveThreshold},
    {3, TABRIX_TRANSLATE_NOOP("Displays", "Correspondence among Observers"), false, true,
     DisplayPlace::LeftAboveThreshold},
    {4, TABRIX_TRANSLATE_NOOP("Displays", "  Analysis by Stimuli"), true, true,
     DisplayPlace::LeftAboveThreshold},
    {5, TABRIX_TRANSLATE_NOOP("Displays", "Distribution of Ratings"), false, true,
     DisplayPlace::LeftAboveThreshold},
    {6, TABRIX_TRANSLATE_NOOP("Displays", "Stimlus-level correlation table"), false, true,
     DisplayPlace::LeftAboveThreshold},
    {7, TABRIX_TRANSLATE_NOOP("Displays", "Condition-level correlation table"), false, true,
     DisplayPlace::LeftAboveThreshold},
    {8, TABRIX_TRANSLATE_NOOP("Displays", "Scattergram of two output measures"), false, false,
     DisplayPlace::LeftAboveThreshold},
    {9, TABRIX_TRANSLATE_NOOP("Displays", "  Z-scores"), true, true,
     DisplayPlace::LeftBelowThreshold},
    {10, TABRIX_TRANSLATE_NOOP("Displays", "  Least squares ratings"), true, true,
     DisplayPlace::LeftBelowThreshold},
    {11, TABRIX_TRANSLATE_NOOP("Displays", "  Baseline-adjusted Z-scores"), true, true,
     DisplayPlace::LeftBelowThreshold},
    {12, TABRIX_TRANSLATE_NOOP("Displays", "  Baseline-adjusted least squares ratings"), true, true,
     DisplayPlace::LeftBelowThreshold},
    {13, TABRIX_TRANSLATE_NOOP("Displays", "PCA Eigenvalues"), false, false, DisplayPlace::Right},
    {14, TABRIX_TRANSLATE_NOOP("Displays", "PCA Component loadings"), false, false,
     DisplayPlace::Right},
    {15, TABRIX_TRANSLATE_NOOP("Displays", "PCA Component scores"), false, false,
     DisplayPlace::Right},
    {16, TABRIX_TRANSLATE_NOOP("Displays", "PCA Scattergrams of loadings"), false, false,
     DisplayPlace::Right},
    {17, TABRIX_TRANSLATE_NOOP("Displays", "PCA Scattergrams of scores"), false, false,
     DisplayPlace::Right},
    {18, TABRIX_TRANSLATE_NOOP("Displays", "PCA Correlations of components"), false, false,
     DisplayPlace::Right},
    {19, TABRIX_TRANSLATE_NOOP("Displays", "Analysis by Observers"), false, true,
     DisplayPlace::Right},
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
