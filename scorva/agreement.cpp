#include "agreement.hpp"

#include <algorithm>
#include <cmath>

namespace scorva {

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
  if (saa <= 0 || sbb <= 0) return NAN;
  return std::clamp(sab / std::sqrt(saa * sbb), -1.0, 1.0);
}

Agreement agreement(const Eigen::MatrixXd& x) {
  Agreement a;
  const Eigen::Index n = x.rows(), k = x.cols();
  a.stimuli = static_cast<int>(n);
  a.observers = static_cast<int>(k);
  a.itemRest = Eigen::VectorXd::Constant(k, NAN);
  a.alphaIfDeleted = Eigen::VectorXd::Constant(k, NAN);
  a.variance = Eigen::VectorXd::Constant(k, NAN);
  a.corr = Eigen::MatrixXd::Constant(k, k, NAN);
  if (n < 2 || k < 1) return a;

  const Eigen::RowVectorXd means = x.colwise().mean();
  const Eigen::MatrixXd centred = x.rowwise() - means;
  // Only the lower triangle is formed by the rank update; mirror it once.
  Eigen::MatrixXd cov = Eigen::MatrixXd::Zero(k, k);
  cov.selfadjointView<Eigen::Lower>().rankUpdate(centred.transpose(), 1.0 / double(n - 1));
  cov.triangularView<Eigen::StrictlyUpper>() = cov.transpose();
  a.variance = cov.diagonal();

  // A variance this small relative to the ratings' size is rounding noise, not spread.
  const double scale = std::max(1.0, means.cwiseAbs().maxCoeff());
  const double tiny = 1e-12 * scale * scale;
  Eigen::VectorXd inv(k);
  for (Eigen::Index j = 0; j < k; ++j)
    inv(j) = a.variance(j) > tiny ? 1.0 / std::sqrt(a.variance(j)) : NAN;
  a.corr = inv.asDiagonal() * cov * inv.asDiagonal();
  double sumR = 0;
  long pairs = 0;
  for (Eigen::Index j = 0; j < k; ++j) {
    if (std::isfinite(inv(j))) a.corr(j, j) = 1.0;
    for (Eigen::Index l = 0; l < j; ++l) {
      double r = a.corr(j, l);
      if (std::isfinite(r)) {
        r = std::clamp(r, -1.0, 1.0);
        a.corr(j, l) = a.corr(l, j) = r;
        sumR += r;
        ++pairs;
      }
    }
  }
  if (pairs > 0) a.meanR = sumR / double(pairs);

  if (k >= 2) {
    const Eigen::VectorXd rowSums = cov.rowwise().sum();  // cov(observer, total)
    const double totalVar = rowSums.sum();
    const double sumVar = a.variance.sum();
    const double kk = double(k);
    if (totalVar > tiny) a.alpha = kk / (kk - 1) * (1 - sumVar / totalVar);
    if (std::isfinite(a.meanR)) {
      double d = 1 + (kk - 1) * a.meanR;
      if (std::abs(d) > 1e-12) a.standardizedAlpha = kk * a.meanR / d;
    }
    for (Eigen::Index j = 0; j < k; ++j) {
      const double restVar = totalVar - 2 * rowSums(j) + a.variance(j);
      if (restVar > tiny && a.variance(j) > tiny)
        a.itemRest(j) = std::clamp(
            (rowSums(j) - a.variance(j)) / std::sqrt(a.variance(j) * restVar), -1.0, 1.0);
      if (k >= 3 && restVar > tiny)
        a.alphaIfDeleted(j) = (kk - 1) / (kk - 2) * (1 - (sumVar - a.variance(j)) / restVar);
    }

    // Sums of squares of the two-way layout, stimuli by observers.
    const double grand = x.mean();
    const double ssTotal = (x.array() - grand).square().sum();
    const double ssRows = kk * (x.rowwise().mean().array() - grand).square().sum();
    const double ssCols = double(n) * (means.array() - grand).square().sum();
    const double ssError = std::max(0.0, ssTotal - ssRows - ssCols);
    const double nn = double(n);
    const double msr = ssRows / (nn - 1);
    const double msc = ssCols / (kk - 1);
    const double mse = ssError / ((nn - 1) * (kk - 1));
    const double msw = (ssCols + ssError) / (nn * (kk - 1));
    a.msBetweenStimuli = msr;
    a.msWithinStimuli = msw;
    a.msBetweenObservers = msc;
    a.msResidual = mse;
    auto ratio = [](double num, double den) { return std::abs(den) > 1e-300 ? num / den : NAN; };
    a.icc[Icc11] = ratio(msr - msw, msr + (kk - 1) * msw);
    a.icc[Icc21] = ratio(msr - mse, msr + (kk - 1) * mse + kk * (msc - mse) / nn);
    a.icc[Icc31] = ratio(msr - mse, msr + (kk - 1) * mse);
    a.icc[Icc1k] = ratio(msr - msw, msr);
    a.icc[Icc2k] = ratio(msr - mse, msr + (msc - mse) / nn);
    a.icc[Icc3k] = ratio(msr - mse, msr);
  }
  return a;
}

}  // namespace scorva
