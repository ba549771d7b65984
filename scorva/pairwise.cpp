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

// The pair sums of a pair (j, l): the count of common stimuli, the sums and sums of squares
// of both over them and the cross products; r enters when there are enough stimuli and
// some spread on both sides.
struct PairSums {
  double count, sx, sxx, sy, syy, sxy;
};

void addPair(const PairSums& p, double tinyX, double tinyY, int minCommon, double& sum,
             long& pairs) {
  if (p.count < minCommon || p.count < 2) return;
  const double vx = p.sxx - p.sx * p.sx / p.count, vy = p.syy - p.sy * p.sy / p.count;
  if (!(vx > tinyX * p.count) || !(vy > tinyY * p.count)) return;
  sum += std::clamp((p.sxy - p.sx * p.sy / p.count) / std::sqrt(vx * vy), -1.0, 1.0);
  ++pairs;
}

// Centred ratings (each observer's less its own mean; r does not change, the sums stay
// small), 0 where missing, with the mask of ratings given.
struct Centred {
  Eigen::MatrixXd v, m;
  Eigen::VectorXd tiny;
  long missing = 0;
};

Centred centre(const Eigen::MatrixXd& x) {
  const Eigen::Index n = x.rows(), k = x.cols();
  Centred c{Eigen::MatrixXd::Zero(n, k), Eigen::MatrixXd::Zero(n, k), Eigen::VectorXd(k), 0};
  for (Eigen::Index j = 0; j < k; ++j) {
    double s = 0, top = 1;
    int given = 0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (std::isfinite(x(i, j))) {
        s += x(i, j);
        top = std::max(top, std::abs(x(i, j)));
        ++given;
      }
    const double mean = given ? s / given : 0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (std::isfinite(x(i, j))) {
        c.v(i, j) = x(i, j) - mean;
        c.m(i, j) = 1;
      }
    c.missing += n - given;
    c.tiny(j) = 1e-12 * top * top;
  }
  return c;
}

// Many missing ratings: every pair sum from products over blocks of observers.
PairwiseMeanR denseMissing(const Centred& c, int minCommon) {
  PairwiseMeanR r;
  const Eigen::MatrixXd& v = c.v;
  const Eigen::MatrixXd& m = c.m;
  const Eigen::Index n = v.rows(), k = v.cols();
  const Eigen::MatrixXd v2 = v.cwiseProduct(v);
  double sum = 0;
  for (Eigen::Index j0 = 0; j0 < k; j0 += kBlock) {
    const Eigen::Index b = std::min(kBlock, k - j0), upto = j0 + b;
    Eigen::MatrixXd left(n, 3 * b);
    left << v.middleCols(j0, b), v2.middleCols(j0, b), m.middleCols(j0, b);
    const Eigen::MatrixXd own = left.transpose() * m.leftCols(upto);
    const Eigen::MatrixXd otherSum = m.middleCols(j0, b).transpose() * v.leftCols(upto);
    const Eigen::MatrixXd otherSq = m.middleCols(j0, b).transpose() * v2.leftCols(upto);
    const Eigen::MatrixXd cross = v.middleCols(j0, b).transpose() * v.leftCols(upto);
    for (Eigen::Index jj = 0; jj < b; ++jj) {
      const Eigen::Index j = j0 + jj;
      for (Eigen::Index l = 0; l < j; ++l)
        addPair({own(2 * b + jj, l), own(jj, l), own(b + jj, l), otherSum(jj, l), otherSq(jj, l),
                 cross(jj, l)},
                c.tiny(j), c.tiny(l), minCommon, sum, r.pairs);
    }
  }
  if (r.pairs > 0) r.meanR = sum / double(r.pairs);
  return r;
}

// Few missing ratings: each observer's totals less what the other's missing stimuli take
// away, so that the cross products are the only product over all stimuli.
PairwiseMeanR fewMissing(const Centred& c, int minCommon) {
  PairwiseMeanR r;
  const Eigen::MatrixXd& v = c.v;
  const Eigen::Index n = v.rows(), k = v.cols();
  using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  // The corrections walk single stimuli across observers: rows laid out one after another.
  const RowMajor rows = v, rated = c.m;
  std::vector<std::vector<Eigen::Index>> missingRows(static_cast<std::size_t>(k));
  for (Eigen::Index j = 0; j < k; ++j)
    for (Eigen::Index i = 0; i < n; ++i)
      if (c.m(i, j) == 0) missingRows[static_cast<std::size_t>(j)].push_back(i);
  const Eigen::VectorXd given = c.m.colwise().sum().transpose();
  const Eigen::VectorXd t1 = v.colwise().sum().transpose();
  const Eigen::VectorXd t2 = v.colwise().squaredNorm().transpose();
  double sum = 0;
  for (Eigen::Index j0 = 0; j0 < k; j0 += kBlock) {
    const Eigen::Index b = std::min(kBlock, k - j0), upto = j0 + b;
    const Eigen::MatrixXd cross = v.middleCols(j0, b).transpose() * v.leftCols(upto);
    // For j in the block and l before it: what l's missing stimuli take from j's count,
    // sum and squares (lost*), and what j's missing stimuli take from l's (taken*).
    Eigen::MatrixXd lostCount = Eigen::MatrixXd::Zero(b, upto), lostSum = lostCount,
                    lostSq = lostCount;
    RowMajor takenSum = RowMajor::Zero(b, upto), takenSq = takenSum;
    for (Eigen::Index l = 0; l < upto; ++l)
      for (Eigen::Index i : missingRows[static_cast<std::size_t>(l)])
        for (Eigen::Index jj = 0; jj < b; ++jj) {
          const double x = rows(i, j0 + jj);
          lostCount(jj, l) += rated(i, j0 + jj);
          lostSum(jj, l) += x;
          lostSq(jj, l) += x * x;
        }
    for (Eigen::Index jj = 0; jj < b; ++jj)
      for (Eigen::Index i : missingRows[static_cast<std::size_t>(j0 + jj)])
        for (Eigen::Index l = 0; l < upto; ++l) {
          const double y = rows(i, l);
          takenSum(jj, l) += y;
          takenSq(jj, l) += y * y;
        }
    for (Eigen::Index jj = 0; jj < b; ++jj) {
      const Eigen::Index j = j0 + jj;
      for (Eigen::Index l = 0; l < j; ++l)
        addPair({given(j) - lostCount(jj, l), t1(j) - lostSum(jj, l), t2(j) - lostSq(jj, l),
                 t1(l) - takenSum(jj, l), t2(l) - takenSq(jj, l), cross(jj, l)},
                c.tiny(j), c.tiny(l), minCommon, sum, r.pairs);
    }
  }
  if (r.pairs > 0) r.meanR = sum / double(r.pairs);
  return r;
}

}  // namespace

PairwiseMeanR pairwiseMeanCorrelation(const Eigen::MatrixXd& x, int minCommon) {
  if (x.allFinite()) return complete(x, minCommon);
  const Centred c = centre(x);
  // Below a tenth missing, the corrections for the missing stimuli cost less than the
  // products over all of them.
  if (c.missing * 10 < x.size()) return fewMissing(c, minCommon);
  return denseMissing(c, minCommon);
}

}  // namespace scorva
