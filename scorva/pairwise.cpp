#include "pairwise.hpp"

#include <algorithm>

namespace scorva {

namespace {

constexpr Eigen::Index kBlock = 128;

// Every value finite: the sum of all pairwise r is (|sum of z|^2 - sum of |z|^2) / 2 over
// the standardized columns with spread.
PairwiseMeanR complete(const Eigen::MatrixXd& x, int minCommon) {
  PairwiseMeanR r;
  const Eigen::Index n = x.rows();
  if (n < std::max(minCommon, 2)) return r;
  Eigen::VectorXd sum = Eigen::VectorXd::Zero(n);
  double squares = 0;
  long spread = 0;
  for (Eigen::Index j = 0; j < x.cols(); ++j) {
    const Eigen::VectorXd c = x.col(j).array() - x.col(j).mean();
    const double ss = c.squaredNorm();
    const double scale = std::max(1.0, x.col(j).cwiseAbs().maxCoeff());
    if (!(ss > 1e-12 * scale * scale * double(n))) continue;
    const Eigen::VectorXd z = c / std::sqrt(ss);
    sum += z;
    squares += z.squaredNorm();
    ++spread;
  }
  r.pairs = spread * (spread - 1) / 2;
  if (r.pairs > 0)
    r.meanR = std::clamp((sum.squaredNorm() - squares) / 2 / double(r.pairs), -1.0, 1.0);
  return r;
}

}  // namespace

PairwiseMeanR pairwiseMeanCorrelation(const Eigen::MatrixXd& x, int minCommon) {
  if (x.allFinite()) return complete(x, minCommon);
  PairwiseMeanR r;
  const Eigen::Index n = x.rows(), k = x.cols();
  // Each observer's ratings less its own mean (r does not change, the sums stay small), 0
  // where missing; the mask marks the ratings given.
  Eigen::MatrixXd v = Eigen::MatrixXd::Zero(n, k), m = Eigen::MatrixXd::Zero(n, k);
  Eigen::VectorXd tiny(k);
  for (Eigen::Index j = 0; j < k; ++j) {
    double s = 0, top = 1;
    int c = 0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (std::isfinite(x(i, j))) {
        s += x(i, j);
        top = std::max(top, std::abs(x(i, j)));
        ++c;
      }
    const double mean = c ? s / c : 0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (std::isfinite(x(i, j))) {
        v(i, j) = x(i, j) - mean;
        m(i, j) = 1;
      }
    tiny(j) = 1e-12 * top * top;
  }
  const Eigen::MatrixXd v2 = v.cwiseProduct(v);
  double sum = 0;
  for (Eigen::Index j0 = 0; j0 < k; j0 += kBlock) {
    const Eigen::Index b = std::min(kBlock, k - j0), upto = j0 + b;
    // For a pair (j in the block, l before j): the count, sums and sums of squares of
    // both over their common stimuli, and the cross products.
    Eigen::MatrixXd left(n, 3 * b);
    left << v.middleCols(j0, b), v2.middleCols(j0, b), m.middleCols(j0, b);
    const Eigen::MatrixXd own = left.transpose() * m.leftCols(upto);
    const Eigen::MatrixXd otherSum = m.middleCols(j0, b).transpose() * v.leftCols(upto);
    const Eigen::MatrixXd otherSq = m.middleCols(j0, b).transpose() * v2.leftCols(upto);
    const Eigen::MatrixXd cross = v.middleCols(j0, b).transpose() * v.leftCols(upto);
    for (Eigen::Index jj = 0; jj < b; ++jj) {
      const Eigen::Index j = j0 + jj;
      for (Eigen::Index l = 0; l < j; ++l) {
        const double c = own(2 * b + jj, l);
        if (c < minCommon || c < 2) continue;
        const double sx = own(jj, l), sxx = own(b + jj, l);
        const double sy = otherSum(jj, l), syy = otherSq(jj, l);
        const double vx = sxx - sx * sx / c, vy = syy - sy * sy / c;
        if (!(vx > tiny(j) * c) || !(vy > tiny(l) * c)) continue;
        sum += std::clamp((cross(jj, l) - sx * sy / c) / std::sqrt(vx * vy), -1.0, 1.0);
        ++r.pairs;
      }
    }
  }
  if (r.pairs > 0) r.meanR = sum / double(r.pairs);
  return r;
}

}  // namespace scorva
