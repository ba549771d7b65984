// SPDX-License-Identifier: GPL-3.0-or-later
// Reliability over every rating, from the variance components of the crossed model: the
// agreement (absolute) and consistency intraclass correlations for one observer and for the
// mean of k, their 95% intervals by the profile likelihood, and the generalizability
// coefficients with a decision study (the reliability a design with n observers per
// stimulus would have).
#pragma once

#include "intervals.hpp"
#include "variance_components.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace scorva {

inline constexpr const char* kReliabilityIntervalMethod = "profile likelihood (REML)";
inline constexpr std::array<int, 7> kDecisionObservers{1, 2, 3, 5, 10, 20, 50};
inline constexpr std::array<double, 3> kDecisionTargets{0.70, 0.80, 0.90};

struct Coefficient {
  double value = NAN;
  Interval ci;
};

struct DecisionRow {
  int observers = 0;
  double relative = NAN;  // E rho^2
  double absolute = NAN;  // Phi
};

struct Reliability {
  VarianceComponents components;
  double k = NAN;            // harmonic mean of the ratings per stimulus
  Coefficient agreement1;    // ICC(A,1) = s2_stim / (s2_stim + s2_obs + s2_res)
  Coefficient consistency1;  // ICC(C,1) = s2_stim / (s2_stim + s2_res)
  Coefficient agreementK;    // the same for the mean of k observers
  Coefficient consistencyK;
  std::vector<DecisionRow> decision;               // one row per entry of kDecisionObservers
  std::array<long, 3> relativeNeeded{-1, -1, -1};  // smallest n reaching each target; -1: none
  std::array<long, 3> absoluteNeeded{-1, -1, -1};
};

// The coefficient of one observer stepped up to the mean of n (n / (1 + (n - 1) rho) form):
// n rho / (1 + (n - 1) rho); NaN when rho is not a number or the denominator is 0.
double stepUp(double single, double n);

// The smallest whole number of observers whose mean reaches target, from the coefficient of
// one; -1 when no number does (a coefficient of 0 or less, or not a number).
long observersNeeded(double single, double target);

// The 95% profile-likelihood interval of ICC(A,1) (absolute) or ICC(C,1): the coefficients
// whose profile REML criterion (the other ratio and the residual variance at their best)
// is within the chi-square(1) 95% point of the minimum. Needs the fitted components.
Interval profileInterval(const CrossedReml& reml, const VarianceComponents& fit, bool absolute);

// Everything above from x (stimuli as rows, observers as columns, NaN for a missing rating).
Reliability reliability(const Eigen::MatrixXd& x);

}  // namespace scorva
