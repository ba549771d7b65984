// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/Layout.h"

#include <algorithm>
#include <cmath>

#include "app/WindowSettings.h"

namespace tabrix {

namespace {
int atLeastZero(int v) {
  return std::max(v, 0);
}
}  // namespace

PageLayout layoutPages(int clientWidth, int clientHeight) {
  PageLayout l;
  const int width = atLeastZero(clientWidth);
  // Height left for the pages once the footer room is taken off: a client 5000 twips tall leaves
  // 5000 - 750 = 4250, and a client under 750 twips gives 0 rather than a negative height.
  const int pageHeight = atLeastZero(clientHeight - kFrameFootRoom);
  l.fraData = {0, kFrameTop, width, pageHeight};
  // The Input Parameters frame takes the full client height; its foot lies under the
  // status bar, where it has no controls.
  l.fraInput = {0, kFrameTop, width, atLeastZero(clientHeight)};
  l.fraInstructions = {0, kFrameTop, width, pageHeight};
  l.fraOutput = {0, kFrameTop, width, pageHeight};
  l.fraSummary = {0, kFrameTop, width, pageHeight};
  // Grid size for a Data frame of, for example, 9000 x 4250 twips: 8800 x 3150, placed at 120,
  // 1050 inside the frame.
  l.grid = {120, 1050, atLeastZero(l.fraData.width - 200), atLeastZero(l.fraData.height - 1100)};
  l.summary = {240, 600, atLeastZero(l.fraSummary.width - 2400),
               atLeastZero(l.fraSummary.height - 840)};
  // These three left edges are not clamped, so in a window narrower than the offset they come out
  // negative.
  l.summaryButtonsLeft = l.fraSummary.width - 1800;
  l.countNumbersLeft = l.fraData.width - 720;
  l.countLabelsLeft = l.fraData.width - 2340;
  return l;
}

TwipSize minimumSizeStep(TwipSize outer) {
  // The else-if changes only one dimension per call. A window that is both too short and too
  // narrow gets its width raised on the next round.
  if (outer.height < kMinWindowHeight) {
    outer.height = kMinWindowHeight;
  } else if (outer.width < kMinWindowWidth) {
    outer.width = kMinWindowWidth;
  }
  return outer;
}

TwipSize enforceMinimumSize(TwipSize outer) {
  // Each round fixes one dimension, so the second call at the latest returns its input unchanged
  // and the loop ends.
  for (;;) {
    TwipSize next = minimumSizeStep(outer);
    if (next == outer) return outer;
    outer = next;
  }
}

int twipsToPixels(double twips, double dotsPerInch) {
  // At 96 dpi, 1440 twips give 96 pixels and 2355 give 157. std::lround rounds halves away from
  // zero.
  return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

double pixelsToTwips(double pixels, double dotsPerInch) {
  // A resolution of zero or below gives 0 instead of dividing by it.
  return dotsPerInch > 0 ? pixels * 1440.0 / dotsPerInch : 0.0;
}

}  // namespace tabrix
