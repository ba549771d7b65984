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

// One pairable stimulus: its coincidences before their weight, each ordered pair of its
// ratings by different observers as a cell of the values x values matrix (column-major)
// with the pair's count, and how many ratings it has.
struct Unit {
  std::vector<int> cell;
  std::vector<double> pairs;
  double ratings = 0;
};

// Adds `times` times the unit's coincidences, each pair weighted 1 / (ratings - 1). Each
// cell takes one term per unit, so the sums do not depend on the order of its cells.
void addCoincidences(Eigen::MatrixXd& o, const Unit& u, double times) {
  const double scale = times / (u.ratings - 1);
  double* to = o.data();
  for (std::size_t c = 0; c < u.cell.size(); ++c) to[u.cell[c]] += u.pairs[c] * scale;
}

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

std::array<KrippendorffResult, kMeasurementLevels.size()> krippendorffLevels(
    const Eigen::MatrixXd& x, int resamples, std::uint64_t seed) {
  std::array<KrippendorffResult, kMeasurementLevels.size()> r;
  for (KrippendorffResult& k : r) {
    k.resamples = resamples;
    k.seed = seed;
  }
  // The distinct values (a handful: the scale's), then each stimulus's count of each, down
  // each observer's column in the order the ratings are stored.
  const ValueIndex place(x);
  const std::vector<double>& values = place.values();
  const Eigen::Index nv = static_cast<Eigen::Index>(values.size());
  Eigen::MatrixXd counts = Eigen::MatrixXd::Zero(nv, x.rows());
  for (Eigen::Index o = 0; o < x.cols(); ++o)
    for (Eigen::Index s = 0; s < x.rows(); ++s) {
      const double v = x(s, o);
      if (std::isfinite(v)) counts(place(v), s) += 1;
    }
  // The pairable stimuli in row order, as the interval figure takes them, and their
  // coincidences summed.
  std::vector<Unit> units;
  Eigen::MatrixXd all = Eigen::MatrixXd::Zero(nv, nv);
  long pairable = 0;
  for (Eigen::Index s = 0; s < x.rows(); ++s) {
    Unit u;
    for (Eigen::Index v = 0; v < nv; ++v) u.ratings += counts(v, s);
    if (u.ratings < 2) continue;
    // Pairs of one value with itself need two ratings of it; no cell takes a zero.
    for (Eigen::Index w = 0; w < nv; ++w)
      for (Eigen::Index v = 0; v < nv; ++v) {
        const double pairs = counts(v, s) * (counts(w, s) - (v == w ? 1 : 0));
        if (pairs > 0) {
          u.cell.push_back(static_cast<int>(v + w * nv));
          u.pairs.push_back(pairs);
        }
      }
    pairable += static_cast<long>(u.ratings);
    addCoincidences(all, u, 1);
    units.push_back(std::move(u));
  }
  for (KrippendorffResult& k : r) {
    k.pairable = pairable;
    k.pairableStimuli = static_cast<int>(units.size());
  }
  if (units.empty()) return r;
  const Eigen::VectorXd allN = all.rowwise().sum();
  std::array<Eigen::MatrixXd, kMeasurementLevels.size()> fixedD;
  bool any = false;
  for (std::size_t l = 0; l < r.size(); ++l) {
    r[l].alpha = krippendorffAlpha(Coincidences{values, all}, kMeasurementLevels[l]);
    fixedD[l] = levelDifferences(values, allN, kMeasurementLevels[l]);
    any = any || std::isfinite(r[l].alpha);
  }
  if (!any || resamples < 1) return r;

  // Each resample draws as many stimuli as there are, with replacement, in the interval
  // figure's order of draws; a stimulus drawn c times adds c times its coincidences. One
  // resample's coincidences serve every level: the ordinal differences follow the
  // resample's own value counts, the other levels' are fixed.
  std::mt19937_64 g(seed);
  std::array<std::vector<double>, kMeasurementLevels.size()> alphas;
  std::vector<int> drawn(units.size());
  Eigen::MatrixXd o(nv, nv);
  for (int b = 0; b < resamples; ++b) {
    std::fill(drawn.begin(), drawn.end(), 0);
    for (std::size_t k = 0; k < units.size(); ++k) ++drawn[drawBelow(g, units.size())];
    o.setZero();
    for (std::size_t u = 0; u < units.size(); ++u)
      if (drawn[u] > 0) addCoincidences(o, units[u], drawn[u]);
    const Eigen::VectorXd n = o.rowwise().sum();
    for (std::size_t l = 0; l < r.size(); ++l) {
      if (!std::isfinite(r[l].alpha)) continue;
      const double a = kMeasurementLevels[l] == MeasurementLevel::Ordinal
                           ? alphaOf(o, n, levelDifferences(values, n, MeasurementLevel::Ordinal))
                           : alphaOf(o, n, fixedD[l]);
      if (std::isfinite(a)) alphas[l].push_back(a);
    }
  }
  for (std::size_t l = 0; l < r.size(); ++l) {
    std::vector<double>& a = alphas[l];
    r[l].usableResamples = static_cast<int>(a.size());
    if (a.empty()) continue;
    std::sort(a.begin(), a.end());
    r[l].ci = {quantileOfSorted(a, 0.025), quantileOfSorted(a, 0.975)};
  }
  return r;
}

KrippendorffResult krippendorffLevel(const Eigen::MatrixXd& x, MeasurementLevel level,
                                     int resamples, std::uint64_t seed) {
  const auto all = krippendorffLevels(x, resamples, seed);
  for (std::size_t l = 0; l < kMeasurementLevels.size(); ++l)
    if (kMeasurementLevels[l] == level) return all[l];
  return {};
}

}  // namespace scorva
