// SPDX-License-Identifier: GPL-3.0-or-later
// McDonald's omega (total) from a one-factor minimum-residual fit of the observers'
// correlations over the stimuli every observer rated: the loadings minimise the sum of the
// squared off-diagonal residuals r_ij - l_i l_j, and
//   omega = (sum of loadings)^2 / ((sum of loadings)^2 + sum of (1 - l_i^2)).
#pragma once

#include <Eigen/Dense>
#include <cmath>
#include <string>
#include <vector>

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

// Whether the fit is made for this many observers and complete stimuli, `spread` of the
// observers with ratings that vary there; otherwise omega has a reason instead of a value.
bool omegaFitted(Eigen::Index observers, Eigen::Index stimuli, std::size_t spread);

// The same from the correlation matrix r among the observers with spread (their columns,
// counted from 0, in `spread`), of `observers` observers over `stimuli` complete stimuli;
// r is only read when omegaFitted holds, so it may be left empty otherwise.
Omega omegaFromCorrelations(const Eigen::MatrixXd& r, const std::vector<int>& spread,
                            Eigen::Index observers, Eigen::Index stimuli);

}  // namespace scorva
