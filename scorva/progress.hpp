// SPDX-License-Identifier: GPL-3.0-or-later
// Progress lines on standard error while the engine works:
//   progress FRACTION STAGE
// FRACTION from 0 to 1 with two decimals, never going back; STAGE one lower-case word. A
// line is written only when the text would change, and each is flushed at once.
#pragma once

#include <ostream>
#include <string>

namespace scorva {

// The parts of a run in order, each with its share of the run's time, measured on runs of
// several shapes (bench/scorva/stage_shares.sh): the bar stands at the sum of the shares
// before a part when the part begins, and moves through the part's share as it goes. The
// report, the saved output and the results file are written at once, as one part.
struct StageShare {
  const char* stage;
  double share;
};
inline constexpr StageShare kStageShares[] = {
    {"reading", 0.02},      {"ratings", 0.01},    {"removals", 0.01}, {"measures", 0.05},
    {"correlations", 0.03}, {"components", 0.13}, {"report", 0.75},
};
// The results file runs to about this many bytes for each byte of the report (measured
// with the same runs); its writing is counted against that much.
inline constexpr double kResultsBytesPerReportByte = 2.1;

class Progress {
 public:
  explicit Progress(std::ostream* out = nullptr) : out_(out) {}
  // `done` (0 to 1) of the way through a part of kStageShares; `word` names what is being
  // done when it is not the part's own name.
  void stage(const char* part, double done = 0, const char* word = nullptr);
  void operator()(double fraction, const char* stage);

 private:
  std::ostream* out_;
  std::string last_;
  double fraction_ = 0;
};

}  // namespace scorva
