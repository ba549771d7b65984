// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace scorva {

// The bar stands at the sum of the shares of the parts listed before `part`, plus `done` of its
// own share. For example, "measures" at done 0.5 gives 0.02 + 0.01 + 0.01 + 0.05 * 0.5 = 0.065. A
// part not in kStageShares gets share 0 and ends with before at the sum of every share.
void Progress::stage(const char* part, double done, const char* word) {
  double before = 0, share = 0;
  for (const StageShare& s : kStageShares) {
    if (std::strcmp(s.stage, part) == 0) {
      share = s.share;
      break;
    }
    before += s.share;
  }
  // Written as !(done >= 0) so that a NaN counts as 0 too.
  if (!(done >= 0)) done = 0;
  (*this)(before + share * std::min(done, 1.0), word ? word : part);
}

void Progress::operator()(double fraction, const char* stage) {
  if (!out_) return;
  if (!(fraction >= 0)) fraction = 0;
  // Never back: a part whose estimate ran short keeps the bar where it was.
  fraction = std::max(fraction_, std::min(fraction, 1.0));
  fraction_ = fraction;
  char text[64];
  // The fraction is rounded down to two decimals before printing, so the bar never shows more than
  // has been reached.
  std::snprintf(text, sizeof text, "progress %.2f %s\n", std::floor(fraction * 100) / 100, stage);
  // The comparison uses the printed text, so a change too small to show writes nothing.
  if (last_ == text) return;
  last_ = text;
  *out_ << text;
  out_->flush();
}

}  // namespace scorva
