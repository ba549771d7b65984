// SPDX-License-Identifier: GPL-3.0-or-later
// McDonald's omega (total) from a one-factor minimum-residual fit of the observers'
// correlations over the stimuli every observer rated: the loadings minimise the sum of the
// squared off-diagonal residuals r_ij - l_i l_j, and
//   omega = (sum of loadings)^2 / ((sum of loadings)^2 + sum of (1 - l_i^2)).
#pragma once

#include <Eigen/Dense>
#include <cmath>
#include <string>

namespace scorva {

// Beyond this many observers the fit (which holds their whole correlation matrix) is not
// made.
inline constexpr int kOmegaObserverLimit = 2000;

struct Omega {
  double omega = NAN;
  Eigen::VectorXd loadings;  // per observer; NaN for one without spread
  int stimuli = 0;           // complete stimuli used
  int observers = 0;         // observers with spread that the fit used
  bool bounded = false;      // a loading reached its bound (a uniqueness of 0.005)
  std::string missingReason;
};

// complete: the stimuli every observer rated, as rows; observers as columns.
Omega omegaTotal(const Eigen::MatrixXd& complete);

}  // namespace scorva
