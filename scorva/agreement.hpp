// SPDX-License-Identifier: GPL-3.0-or-later
// Agreement among observers on a complete stimuli-by-observers matrix: correlations,
// alpha, intraclass correlations, item-rest correlations. Everything but the observer
// correlation matrix itself comes from column sums, so the cost follows the ratings
// (stimuli x observers), not the number of observers squared; the matrix is produced a
// block of rows at a time from the standardized ratings.
#pragma once

#include <Eigen/Dense>
#include <array>

namespace scorva {

enum Icc { Icc11, Icc21, Icc31, Icc1k, Icc2k, Icc3k };

struct Agreement {
  int stimuli = 0;            // n: rows of the complete matrix
  int observers = 0;          // k
  Eigen::VectorXd mean;       // per observer
  Eigen::VectorXd variance;   // per observer, n - 1 in the denominator
  Eigen::VectorXd inverseSd;  // 1 / SD; NaN where an observer has no variance
  double meanR = NAN;
  double alpha = NAN;
  double standardizedAlpha = NAN;
  std::array<double, 6> icc{NAN, NAN, NAN, NAN, NAN, NAN};
  double msBetweenStimuli = NAN, msWithinStimuli = NAN, msBetweenObservers = NAN, msResidual = NAN;
  Eigen::VectorXd itemRest;        // each observer against the sum of the others
  Eigen::VectorXd alphaIfDeleted;  // alpha of the other k-1 observers

  // An observer without variance has no correlations (NaN, its diagonal too).
  bool hasSpread(Eigen::Index j) const { return std::isfinite(inverseSd(j)); }
};

// x: stimuli as rows, observers as columns, no missing values.
Agreement agreement(const Eigen::MatrixXd& x);

// Turns x (as given to agreement) into its standardized columns in place: (x - mean) / SD,
// and 0 throughout the column of an observer without variance.
void standardizeColumns(Eigen::MatrixXd& x, const Agreement& a);

// Rows first .. first + count - 1 of the observers' correlation matrix (count x k), from
// the standardized columns z: 1 on the diagonal, NaN for an observer without variance.
Eigen::MatrixXd correlationRows(const Eigen::MatrixXd& z, const Agreement& a, Eigen::Index first,
                                Eigen::Index count);

// Display 3 writes the observers' correlation matrix for at most this many remaining
// observers; above it (a crowd) the matrix is left out of the report and the results file,
// which say so, and the figures of agreement stay.
inline constexpr Eigen::Index kObserverMatrixLimit = 1000;

// How many rows of the k x k correlation matrix to make at a time where it is written out
// (the report, the results file): about two million values, in whole tens of rows.
Eigen::Index correlationBlockRows(Eigen::Index k);

// The whole k x k correlation matrix of x (for small matrices).
Eigen::MatrixXd observerCorrelations(const Eigen::MatrixXd& x);

// Pearson r over the pairs where both values are finite; NaN when it cannot be computed.
double pairwiseCorrelation(const double* a, const double* b, int n, int stride = 1);

}  // namespace scorva
