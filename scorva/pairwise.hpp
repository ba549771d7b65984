// SPDX-License-Identifier: GPL-3.0-or-later
// The mean inter-observer correlation over pairwise-complete stimuli: every pair of
// observers correlated over the stimuli both rated, so it needs no stimulus that every
// observer rated.
#pragma once

#include <Eigen/Dense>
#include <cmath>

namespace scorva {

struct PairwiseMeanR {
  double meanR = NAN;
  long pairs = 0;  // pairs whose r entered the mean
};

// x: stimuli as rows, observers as columns, NaN for a missing rating. A pair enters with at
// least minCommon stimuli in common and some spread on both sides over them. A matrix
// without missing ratings takes a route through standardized sums in O(stimuli x observers).
// Otherwise observers who left out the same stimuli form groups (the complete ones, or those
// given one version of a questionnaire): the pairs within and between groups come from sums
// of standardized columns as well, in O(stimuli x observers) per group. Only the pairs with
// an observer outside the groups need pair sums, which come over blocks of those observers,
// so no observers x observers matrix is held: with few missing ratings from the cross
// products and corrections for the missing stimuli, with many from sums over each observer's
// given stimuli alone. Their cost grows with those observers times all observers (with many
// missing, times the stimuli each rated).
PairwiseMeanR pairwiseMeanCorrelation(const Eigen::MatrixXd& x, int minCommon = 3);

}  // namespace scorva
