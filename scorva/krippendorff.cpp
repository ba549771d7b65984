// SPDX-License-Identifier: GPL-3.0-or-later
#include "krippendorff.hpp"

#include <algorithm>
#include <random>

namespace scorva {

namespace {

// Each pairable stimulus as counts per value: what the coincidences and every resample
// are built from, so the cost follows stimuli x values, not the square of the ratings.
struct ValueCounts {
  std::vector<double> values;
  Eigen::MatrixXd counts;        // values x pairable stimuli
  std::vector<double> observed;  // per stimulus: sum over its ordered pairs d / (m - 1)
  long pairable = 0;
};

ValueCounts valueCounts(const Eigen::MatrixXd& x) {
  ValueCounts vc;
  const ValueIndex place(x);
  vc.values = place.values();
  const Eigen::Index nv = static_cast<Eigen::Index>(vc.values.size());
  std::vector<Eigen::Index> columns;
  Eigen::MatrixXd all = Eigen::MatrixXd::Zero(nv, x.rows());
  std::vector<int> rated(static_cast<std::size_t>(x.rows()), 0);
  // Down each observer's column, in the order the ratings are stored.
  for (Eigen::Index o = 0; o < x.cols(); ++o)
    for (Eigen::Index s = 0; s < x.rows(); ++s) {
      const double v = x(s, o);
      if (!std::isfinite(v)) continue;
      all(place(v), s) += 1;
      ++rated[static_cast<std::size_t>(s)];
    }
  for (Eigen::Index s = 0; s < x.rows(); ++s) {
    const int m = rated[static_cast<std::size_t>(s)];
    if (m >= 2) {
      columns.push_back(s);
      vc.pairable += m;
    }
  }
  vc.counts = all(Eigen::all, columns);
  vc.observed.resize(columns.size());
  for (std::size_t u = 0; u < columns.size(); ++u) {
    const auto n = vc.counts.col(static_cast<Eigen::Index>(u));
    double d = 0;
    for (Eigen::Index v = 0; v < nv; ++v)
      for (Eigen::Index w = 0; w < v; ++w) {
        const double diff =
            vc.values[static_cast<std::size_t>(v)] - vc.values[static_cast<std::size_t>(w)];
        d += 2 * n(v) * n(w) * diff * diff;
      }
    vc.observed[u] = d / (n.sum() - 1);
  }
  return vc;
}

// Sum over ordered pairs of values of n_v n_w (v - w)^2.
double expectedSum(const std::vector<double>& values, const Eigen::VectorXd& n) {
  double e = 0;
  for (Eigen::Index v = 0; v < n.size(); ++v)
    for (Eigen::Index w = 0; w < v; ++w) {
      const double diff = values[static_cast<std::size_t>(v)] - values[static_cast<std::size_t>(w)];
      e += 2 * n(v) * n(w) * diff * diff;
    }
  return e;
}

double alphaFrom(double observed, double expected, double n) {
  if (!(n >= 2) || !(expected > 0)) return NAN;
  return 1 - (n - 1) * observed / expected;
}

// An index below n drawn without bias from the generator's 64-bit output.
std::size_t drawBelow(std::mt19937_64& g, std::size_t n) {
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t r;
  do r = g();
  while (r >= limit);
  return static_cast<std::size_t>(r % n);
}

// The q-quantile of sorted values, interpolating between neighbours.
double quantileOfSorted(const std::vector<double>& v, double q) {
  const double h = (static_cast<double>(v.size()) - 1) * q;
  const std::size_t lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (h - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

}  // namespace

ValueIndex::ValueIndex(const Eigen::MatrixXd& x) {
  // Whole values within reach are marked in the table (the first of each kept, so a zero
  // stays as it was met); the rest are kept sorted as they are met.
  std::vector<double> table(2 * kReach + 1, NAN);
  std::vector<double> others;
  for (Eigen::Index i = 0; i < x.size(); ++i) {
    const double v = x.data()[i];
    if (!std::isfinite(v)) continue;
    if (v >= -kReach && v <= kReach) {
      const int whole = static_cast<int>(v);
      if (whole == v) {
        double& slot = table[static_cast<std::size_t>(whole + kReach)];
        if (std::isnan(slot)) slot = v;
        continue;
      }
    }
    const auto at = std::lower_bound(others.begin(), others.end(), v);
    if (at == others.end() || *at != v) others.insert(at, v);
  }
  for (double v : table)
    if (!std::isnan(v)) values_.push_back(v);
  const std::size_t wholeCount = values_.size();
  values_.insert(values_.end(), others.begin(), others.end());
  std::inplace_merge(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(wholeCount),
                     values_.end());
  place_.assign(table.size(), 0);
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const double v = values_[i];
    if (v >= -kReach && v <= kReach && static_cast<int>(v) == v)
      place_[static_cast<std::size_t>(static_cast<int>(v) + kReach)] = static_cast<int>(i);
  }
}

Coincidences coincidences(const Eigen::MatrixXd& x) {
  const ValueCounts vc = valueCounts(x);
  const Eigen::Index nv = static_cast<Eigen::Index>(vc.values.size());
  Coincidences c{vc.values, Eigen::MatrixXd::Zero(nv, nv)};
  for (Eigen::Index u = 0; u < vc.counts.cols(); ++u) {
    const Eigen::VectorXd n = vc.counts.col(u);
    const double m = n.sum();
    c.o += (n * n.transpose() - Eigen::MatrixXd(n.asDiagonal())) / (m - 1);
  }
  return c;
}

double krippendorffAlpha(const Coincidences& c) {
  const Eigen::VectorXd n = c.o.rowwise().sum();
  double observed = 0;
  for (Eigen::Index v = 0; v < c.o.rows(); ++v)
    for (Eigen::Index w = 0; w < c.o.cols(); ++w) {
      const double diff =
          c.values[static_cast<std::size_t>(v)] - c.values[static_cast<std::size_t>(w)];
      observed += c.o(v, w) * diff * diff;
    }
  return alphaFrom(observed, expectedSum(c.values, n), n.sum());
}

KrippendorffResult krippendorffInterval(const Eigen::MatrixXd& x, int resamples,
                                        std::uint64_t seed) {
  KrippendorffResult r;
  r.resamples = resamples;
  r.seed = seed;
  const ValueCounts vc = valueCounts(x);
  const std::size_t units = vc.observed.size();
  r.pairable = vc.pairable;
  r.pairableStimuli = static_cast<int>(units);
  if (units == 0) return r;
  const Eigen::VectorXd total = vc.counts.rowwise().sum();
  double observed = 0;
  for (double d : vc.observed) observed += d;
  r.alpha = alphaFrom(observed, expectedSum(vc.values, total), total.sum());
  if (!std::isfinite(r.alpha) || resamples < 1) return r;

  // A resample needs, per drawn stimulus, only its number of ratings, the sum and the sum of
  // squares of its values (taken from the counts, less the mean value so that no precision
  // is lost), since sum n_v n_w (v - w)^2 = 2 (N sum n_v v^2 - (sum n_v v)^2).
  const Eigen::VectorXd values = Eigen::Map<const Eigen::VectorXd>(
      vc.values.data(), static_cast<Eigen::Index>(vc.values.size()));
  const Eigen::VectorXd centred = values.array() - values.dot(total) / total.sum();
  const Eigen::VectorXd m = vc.counts.colwise().sum().transpose();
  const Eigen::VectorXd s1 = vc.counts.transpose() * centred;
  const Eigen::VectorXd s2 = vc.counts.transpose() * centred.cwiseProduct(centred);
  std::mt19937_64 g(seed);
  std::vector<double> alphas;
  alphas.reserve(static_cast<std::size_t>(resamples));
  for (int b = 0; b < resamples; ++b) {
    double o = 0, n = 0, sum = 0, squares = 0;
    for (std::size_t k = 0; k < units; ++k) {
      const Eigen::Index u = static_cast<Eigen::Index>(drawBelow(g, units));
      o += vc.observed[static_cast<std::size_t>(u)];
      n += m(u);
      sum += s1(u);
      squares += s2(u);
    }
    const double a = alphaFrom(o, 2 * (n * squares - sum * sum), n);
    if (std::isfinite(a)) alphas.push_back(a);
  }
  r.usableResamples = static_cast<int>(alphas.size());
  if (alphas.empty()) return r;
  std::sort(alphas.begin(), alphas.end());
  r.ci = {quantileOfSorted(alphas, 0.025), quantileOfSorted(alphas, 0.975)};
  return r;
}

}  // namespace scorva
