// SPDX-License-Identifier: GPL-3.0-or-later
#include "agreement.hpp"

#include <algorithm>
#include <cmath>

namespace scorva {

// Two passes over the same pairs: the first finds the means over the positions where both values
// are finite, the second the centred cross and squared sums. The stride lets a and b step through
// a matrix along either direction. Example: a = {1, 2, NaN, 4} and b = {2, 4, 5, NaN} keep two
// pairs, with means 1.5 and 3, sab = 1, saa = 0.5 and sbb = 2, which gives r = 1.
double pairwiseCorrelation(const double* a, const double* b, int n, int stride) {
  double sa = 0, sb = 0;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    double x = a[i * stride], y = b[i * stride];
    if (std::isfinite(x) && std::isfinite(y)) {
      sa += x;
      sb += y;
      ++m;
    }
  }
  // With fewer than two usable pairs there is no spread to correlate.
  if (m < 2) return NAN;
  double ma = sa / m, mb = sb / m, sab = 0, saa = 0, sbb = 0;
  for (int i = 0; i < n; ++i) {
    double x = a[i * stride], y = b[i * stride];
    if (std::isfinite(x) && std::isfinite(y)) {
      sab += (x - ma) * (y - mb);
      saa += (x - ma) * (x - ma);
      sbb += (y - mb) * (y - mb);
    }
  }
  // If either side is constant over the pairs, the ratio would be 0/0.
  if (saa <= 0 || sbb <= 0) return NAN;
  // Rounding can push the ratio just past ±1.
  return std::clamp(sab / std::sqrt(saa * sbb), -1.0, 1.0);
}

namespace {

// A variance this small relative to the ratings' size is rounding noise, not spread.
double tinyVariance(const Eigen::VectorXd& means) {
  // The floor of 1 keeps the threshold at 1e-12 for ratings near zero; a largest mean of 1000
  // gives 1e-6.
  const double scale = std::max(1.0, means.size() ? means.cwiseAbs().maxCoeff() : 0.0);
  return 1e-12 * scale * scale;
}

}  // namespace

namespace {

// Each observer's mean, variance and inverse SD; the centred stimulus totals (the sum of
// the centred columns) are returned.
Eigen::VectorXd describeColumns(const Eigen::MatrixXd& x, Agreement& a) {
  const Eigen::Index n = x.rows(), k = x.cols();
  // The total is the sum of every centred column, so it is each stimulus's total minus its mean.
  // The variance divides by n - 1, which agreement allows only when n >= 2.
  a.mean = x.colwise().mean().transpose();
  Eigen::VectorXd total = Eigen::VectorXd::Zero(n);
  for (Eigen::Index j = 0; j < k; ++j) {
    total.array() += x.col(j).array() - a.mean(j);
    a.variance(j) = (x.col(j).array() - a.mean(j)).square().sum() / double(n - 1);
  }
  const double tiny = tinyVariance(a.mean);
  // inverseSd keeps the NaN that agreement set wherever the variance is tiny, and hasSpread reads
  // exactly that.
  for (Eigen::Index j = 0; j < k; ++j)
    if (a.variance(j) > tiny) a.inverseSd(j) = 1.0 / std::sqrt(a.variance(j));
  return total;
}

// Mean correlation over the pairs of observers with variance: the squared length of the
// sum of their standardized columns is the sum of every r, the diagonal's ones included.
void meanCorrelation(const Eigen::MatrixXd& x, Agreement& a) {
  const Eigen::Index n = x.rows(), k = x.cols();
  Eigen::VectorXd zSum = Eigen::VectorXd::Zero(n);
  Eigen::Index spread = 0;
  for (Eigen::Index j = 0; j < k; ++j)
    if (a.hasSpread(j)) {
      // Columns without spread are left out, and spread counts the ones added.
      zSum.array() += (x.col(j).array() - a.mean(j)) * a.inverseSd(j);
      ++spread;
    }
  // With fewer than two observers with spread, meanR stays NaN.
  if (spread >= 2) {
    const double ks = double(spread);
    // zSum's squared norm over n - 1 is the sum of r over all ordered pairs plus ks ones. Removing
    // those and dividing by ks(ks - 1) leaves the mean. Example: ks = 3 and sumR = 6 give (6 - 3)
    // / 6 = 0.5.
    const double sumR = zSum.squaredNorm() / double(n - 1);
    a.meanR = std::clamp((sumR - ks) / (ks * (ks - 1)), -1.0, 1.0);
  }
}

// Alpha, standardized alpha, and each observer's item-rest r and alpha if deleted, from
// each observer's covariance with the centred stimulus totals.
void alphas(const Eigen::MatrixXd& x, const Eigen::VectorXd& total, Agreement& a) {
  const Eigen::Index n = x.rows(), k = x.cols();
  const double tiny = tinyVariance(a.mean);
  Eigen::VectorXd rowSums(k);
  for (Eigen::Index j = 0; j < k; ++j)
    rowSums(j) = (x.col(j).array() - a.mean(j)).matrix().dot(total) / double(n - 1);
  const double totalVar = rowSums.sum();
  const double sumVar = a.variance.sum();
  const double kk = double(k);
  // Example: k = 2 with variances 1 and 1 and a covariance of 0.5 gives totalVar = 3, so alpha = 2
  // × (1 − 2/3) ≈ 0.667.
  if (totalVar > tiny) a.alpha = kk / (kk - 1) * (1 - sumVar / totalVar);
  if (std::isfinite(a.meanR)) {
    double d = 1 + (kk - 1) * a.meanR;
    if (std::abs(d) > 1e-12) a.standardizedAlpha = kk * a.meanR / d;
  }
  for (Eigen::Index j = 0; j < k; ++j) {
    // This is the variance of the total without j; rowSums(j) − variance(j) is j's covariance with
    // that rest.
    const double restVar = totalVar - 2 * rowSums(j) + a.variance(j);
    if (restVar > tiny && a.variance(j) > tiny)
      a.itemRest(j) =
          std::clamp((rowSums(j) - a.variance(j)) / std::sqrt(a.variance(j) * restVar), -1.0, 1.0);
    // It needs k >= 3, so the rest has two observers and kk − 2 is not 0.
    if (k >= 3 && restVar > tiny)
      a.alphaIfDeleted(j) = (kk - 1) / (kk - 2) * (1 - (sumVar - a.variance(j)) / restVar);
  }
}

// The mean squares of the two-way layout, stimuli by observers, and the six ICCs.
void intraclassCorrelations(const Eigen::MatrixXd& x, Agreement& a) {
  const Eigen::Index n = x.rows(), k = x.cols();
  const double kk = double(k);
  const double grand = x.mean();
  const double ssTotal = (x.array() - grand).square().sum();
  const double ssRows = kk * (x.rowwise().mean().array() - grand).square().sum();
  const double ssCols = double(n) * (a.mean.array() - grand).square().sum();
  // The three parts sum to ssTotal only up to rounding, so a slightly negative remainder is taken
  // as 0.
  const double ssError = std::max(0.0, ssTotal - ssRows - ssCols);
  const double nn = double(n);
  const double msr = ssRows / (nn - 1);
  const double msc = ssCols / (kk - 1);
  const double mse = ssError / ((nn - 1) * (kk - 1));
  // msw pools observers and residual within stimuli, for the one-way forms Icc11 and Icc1k.
  const double msw = (ssCols + ssError) / (nn * (kk - 1));
  a.msBetweenStimuli = msr;
  a.msWithinStimuli = msw;
  a.msBetweenObservers = msc;
  a.msResidual = mse;
  // A denominator this small beside the mean squares is rounding left over from 0 (stimuli
  // whose means are all equal, say): the coefficient has no value.
  const double zero =
      1e-12 * std::max({std::abs(msr), std::abs(msw), std::abs(msc), std::abs(mse), 1e-300});
  auto ratio = [zero](double num, double den) { return std::abs(den) > zero ? num / den : NAN; };
  // The "1" forms are for a single observer and the "k" forms for the mean of k. Icc21 also
  // charges the observers' mean square against agreement, while Icc31 does not.
  a.icc[Icc11] = ratio(msr - msw, msr + (kk - 1) * msw);
  a.icc[Icc21] = ratio(msr - mse, msr + (kk - 1) * mse + kk * (msc - mse) / nn);
  a.icc[Icc31] = ratio(msr - mse, msr + (kk - 1) * mse);
  a.icc[Icc1k] = ratio(msr - msw, msr);
  a.icc[Icc2k] = ratio(msr - mse, msr + (msc - mse) / nn);
  a.icc[Icc3k] = ratio(msr - mse, msr);
}

}  // namespace

Agreement agreement(const Eigen::MatrixXd& x) {
  Agreement a;
  const Eigen::Index n = x.rows(), k = x.cols();
  a.stimuli = static_cast<int>(n);
  a.observers = static_cast<int>(k);
  // Every result starts as NaN, so whatever a short input skips stays NaN.
  a.itemRest = Eigen::VectorXd::Constant(k, NAN);
  a.alphaIfDeleted = Eigen::VectorXd::Constant(k, NAN);
  a.variance = Eigen::VectorXd::Constant(k, NAN);
  a.mean = Eigen::VectorXd::Constant(k, NAN);
  a.inverseSd = Eigen::VectorXd::Constant(k, NAN);
  // Fewer than two stimuli, or no observers, leave everything NaN. Alpha and the ICCs need at
  // least two observers.
  if (n < 2 || k < 1) return a;
  const Eigen::VectorXd total = describeColumns(x, a);
  meanCorrelation(x, a);
  if (k >= 2) {
    alphas(x, total, a);
    intraclassCorrelations(x, a);
  }
  return a;
}

void standardizeColumns(Eigen::MatrixXd& x, const Agreement& a) {
  for (Eigen::Index j = 0; j < x.cols(); ++j) {
    // A column without spread is zeroed so its products add nothing; correlationRows then
    // overwrites them with NaN.
    if (a.hasSpread(j))
      x.col(j) = (x.col(j).array() - a.mean(j)) * a.inverseSd(j);
    else
      x.col(j).setZero();
  }
}

Eigen::MatrixXd correlationRows(const Eigen::MatrixXd& z, const Agreement& a, Eigen::Index first,
                                Eigen::Index count) {
  const Eigen::Index k = z.cols();
  Eigen::MatrixXd r(count, k);
  if (z.rows() < 2) return r.setConstant(NAN);
  // Because the columns are standardized, z'z / (n − 1) is the correlation matrix. Only the
  // requested block of rows is formed.
  r.noalias() = z.middleCols(first, count).transpose() * z;
  r /= double(z.rows() - 1);
  for (Eigen::Index i = 0; i < count; ++i) {
    const bool rowSpread = a.hasSpread(first + i);
    for (Eigen::Index j = 0; j < k; ++j)
      r(i, j) = rowSpread && a.hasSpread(j) ? std::clamp(r(i, j), -1.0, 1.0) : NAN;
    // Setting the diagonal to exactly 1 drops any rounding in z'z.
    if (rowSpread) r(i, first + i) = 1.0;
  }
  return r;
}

Eigen::Index correlationBlockRows(Eigen::Index k) {
  // About two million values a block, cut to whole tens and limited to 10..200 rows. Example: k =
  // 20000 gives 100 rows; k = 1000 gives 200 after the limit.
  return std::clamp<Eigen::Index>(2000000 / std::max<Eigen::Index>(k, 1) / 10, 1, 20) * 10;
}

Eigen::MatrixXd observerCorrelations(const Eigen::MatrixXd& x) {
  const Agreement a = agreement(x);
  Eigen::MatrixXd z = x;
  standardizeColumns(z, a);
  return correlationRows(z, a, 0, z.cols());
}

}  // namespace scorva
