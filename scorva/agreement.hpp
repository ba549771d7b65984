// Agreement among observers on a complete stimuli-by-observers matrix: correlations,
// alpha, intraclass correlations, item-rest correlations.
#pragma once

#include <Eigen/Dense>
#include <array>

namespace scorva {

enum Icc { Icc11, Icc21, Icc31, Icc1k, Icc2k, Icc3k };

struct Agreement {
  int stimuli = 0;       // n: rows of the complete matrix
  int observers = 0;     // k
  Eigen::MatrixXd corr;  // k x k; NaN where an observer has no variance
  Eigen::VectorXd variance;
  double meanR = NAN;
  double alpha = NAN;
  double standardizedAlpha = NAN;
  std::array<double, 6> icc{NAN, NAN, NAN, NAN, NAN, NAN};
  double msBetweenStimuli = NAN, msWithinStimuli = NAN, msBetweenObservers = NAN, msResidual = NAN;
  Eigen::VectorXd itemRest;        // each observer against the sum of the others
  Eigen::VectorXd alphaIfDeleted;  // alpha of the other k-1 observers
};

// x: stimuli as rows, observers as columns, no missing values.
Agreement agreement(const Eigen::MatrixXd& x);

// Pearson r over the pairs where both values are finite; NaN when it cannot be computed.
double pairwiseCorrelation(const double* a, const double* b, int n, int stride = 1);

}  // namespace scorva
