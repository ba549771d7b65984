// SPDX-License-Identifier: GPL-3.0-or-later
#include "krippendorff_levels.hpp"

#include <algorithm>
#include <random>

namespace scorva {

namespace {

// An index below n drawn without bias from the generator's 64-bit output (as the interval
// figure draws it).
std::size_t drawBelow(std::mt19937_64& g, std::size_t n) {
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t r;
  do r = g();
  while (r >= limit);
  return static_cast<std::size_t>(r % n);
}

double quantileOfSorted(const std::vector<double>& v, double q) {
  const double h = (static_cast<double>(v.size()) - 1) * q;
  const std::size_t lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (h - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

// One pairable stimulus: the values it holds (indices into the sorted values) and how often.
struct Unit {
  std::vector<int> value;
  std::vector<double> count;
  double ratings = 0;
};

double alphaOf(const Eigen::MatrixXd& o, const Eigen::VectorXd& n, const Eigen::MatrixXd& d) {
  const double total = n.sum();
  const double expected = n.dot(d * n);
  if (!(total >= 2) || !(expected > 0)) return NAN;
  return 1 - (total - 1) * o.cwiseProduct(d).sum() / expected;
}

}  // namespace

const char* levelName(MeasurementLevel level) {
  switch (level) {
    case MeasurementLevel::Nominal:
      return "nominal";
    case MeasurementLevel::Ordinal:
      return "ordinal";
    case MeasurementLevel::Interval:
      return "interval";
    case MeasurementLevel::Ratio:
      return "ratio";
  }
  return "";
}

Eigen::MatrixXd levelDifferences(const std::vector<double>& values, const Eigen::VectorXd& n,
                                 MeasurementLevel level) {
  const Eigen::Index nv = static_cast<Eigen::Index>(values.size());
  Eigen::MatrixXd d = Eigen::MatrixXd::Zero(nv, nv);
  for (Eigen::Index i = 0; i < nv; ++i)
    for (Eigen::Index j = 0; j < i; ++j) {
      const double a = values[static_cast<std::size_t>(i)], b = values[static_cast<std::size_t>(j)];
      double e = 0;
      switch (level) {
        case MeasurementLevel::Nominal:
          e = 1;
          break;
        case MeasurementLevel::Ordinal: {
          const double between = n.segment(j, i - j + 1).sum() - (n(i) + n(j)) / 2;
          e = between * between;
          break;
        }
        case MeasurementLevel::Interval:
          e = (a - b) * (a - b);
          break;
        case MeasurementLevel::Ratio:
          e = a + b == 0 ? 0 : ((a - b) / (a + b)) * ((a - b) / (a + b));
      }
      d(i, j) = d(j, i) = e;
    }
  return d;
}

double krippendorffAlpha(const Coincidences& c, MeasurementLevel level) {
  if (level == MeasurementLevel::Ratio && !c.values.empty() && c.values.front() < 0) return NAN;
  const Eigen::VectorXd n = c.o.rowwise().sum();
  return alphaOf(c.o, n, levelDifferences(c.values, n, level));
}

KrippendorffResult krippendorffLevel(const Eigen::MatrixXd& x, MeasurementLevel level,
                                     int resamples, std::uint64_t seed) {
  KrippendorffResult r;
  r.resamples = resamples;
  r.seed = seed;
  const Coincidences all = coincidences(x);
  const std::vector<double>& values = all.values;
  const Eigen::Index nv = static_cast<Eigen::Index>(values.size());
  // The pairable stimuli in row order, as the interval figure takes them.
  std::vector<Unit> units;
  for (Eigen::Index s = 0; s < x.rows(); ++s) {
    Unit u;
    for (Eigen::Index o = 0; o < x.cols(); ++o) {
      const double v = x(s, o);
      if (!std::isfinite(v)) continue;
      const int at =
          static_cast<int>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
      const auto known = std::find(u.value.begin(), u.value.end(), at);
      if (known == u.value.end()) {
        u.value.push_back(at);
        u.count.push_back(1);
      } else {
        u.count[static_cast<std::size_t>(known - u.value.begin())] += 1;
      }
      u.ratings += 1;
    }
    if (u.ratings >= 2) {
      r.pairable += static_cast<long>(u.ratings);
      units.push_back(std::move(u));
    }
  }
  r.pairableStimuli = static_cast<int>(units.size());
  if (units.empty()) return r;
  r.alpha = krippendorffAlpha(all, level);
  if (!std::isfinite(r.alpha) || resamples < 1) return r;

  // Each resample sums the drawn stimuli's coincidences; the ordinal differences follow the
  // resample's own value counts, the other levels' are fixed.
  const Eigen::VectorXd allN = all.o.rowwise().sum();
  const Eigen::MatrixXd fixedD = levelDifferences(values, allN, level);
  std::mt19937_64 g(seed);
  std::vector<double> alphas;
  alphas.reserve(static_cast<std::size_t>(resamples));
  Eigen::MatrixXd o(nv, nv);
  Eigen::VectorXd n(nv);
  for (int b = 0; b < resamples; ++b) {
    o.setZero();
    n.setZero();
    for (std::size_t k = 0; k < units.size(); ++k) {
      const Unit& u = units[drawBelow(g, units.size())];
      const double scale = 1 / (u.ratings - 1);
      for (std::size_t p = 0; p < u.value.size(); ++p) {
        n(u.value[p]) += u.count[p];
        for (std::size_t q = 0; q < u.value.size(); ++q)
          o(u.value[p], u.value[q]) += u.count[p] * (u.count[q] - (p == q ? 1 : 0)) * scale;
      }
    }
    const double a = level == MeasurementLevel::Ordinal
                         ? alphaOf(o, n, levelDifferences(values, n, level))
                         : alphaOf(o, n, fixedD);
    if (std::isfinite(a)) alphas.push_back(a);
  }
  r.usableResamples = static_cast<int>(alphas.size());
  if (alphas.empty()) return r;
  std::sort(alphas.begin(), alphas.end());
  r.ci = {quantileOfSorted(alphas, 0.025), quantileOfSorted(alphas, 0.975)};
  return r;
}

}  // namespace scorva
