// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's layout arithmetic, in twips: where the page frames and the controls
// that follow the window's size go, and the window's minimum size. Pure functions, so the
// window and the tests share one rule.

namespace tabrix {

struct TwipRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipRect&) const = default;
};

struct TwipSize {
  int width = 0, height = 0;
  bool operator==(const TwipSize&) const = default;
};

struct PageLayout {
  TwipRect fraData, fraInput, fraInstructions, fraOutput, fraSummary;
  TwipRect grid;               // MSFlexGrid1, inside fraData
  TwipRect summary;            // rtbSummary, inside fraSummary
  int summaryButtonsLeft = 0;  // btnRun, btnRunFile, btnPrtSum, inside fraSummary
  int countNumbersLeft = 0;    // lblStimNum, lblObNum, inside fraData
  int countLabelsLeft = 0;     // lblStim, lblOb, inside fraData
};

// Frames start under the toolbar (480) and leave room for the status bar (270) at the foot.
inline constexpr int kFrameTop = 480;
inline constexpr int kFrameFootRoom = 750;

// The places for a client area (toolbar and status bar included) of the given size. Sizes
// that would come out negative in a tiny window are clamped to 0.
PageLayout layoutPages(int clientWidth, int clientHeight);

// One round of the minimum-size rule on the outer size: a height below the minimum is
// raised first; only a window tall enough gets its width raised. Unchanged when both fit.
TwipSize minimumSizeStep(TwipSize outer);
// The rule applied until it holds (at most two rounds).
TwipSize enforceMinimumSize(TwipSize outer);

// 1440 twips to the inch, at the screen's logical resolution.
int twipsToPixels(double twips, double dotsPerInch);
double pixelsToTwips(double pixels, double dotsPerInch);

}  // namespace tabrix
