// SPDX-License-Identifier: GPL-3.0-or-later
#include "reliability.hpp"

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cstdint>

namespace scorva {

namespace {

constexpr double kChiSquare95 = 3.841458820694124;  // chi-square(1) 0.95 point
// This is the upper end of every search over rho, kept below 1 because the stimulus ratio rho / (1
// - rho) has no value at 1.
constexpr double kRhoCeiling = 1 - 1e-7;

// The stimulus ratio at coefficient rho and observer ratio vo.
double stimulusRatioAt(bool absolute, double rho, double vo) {
  // This inverts the coefficient. Consistency is rho = vs / (vs + 1), so vs = rho / (1 - rho).
  // Agreement is rho = vs / (vs + vo + 1), so vs = rho (1 + vo) / (1 - rho). For example, rho 0.5
  // and vo 1 give vs 2, and 2 / (2 + 1 + 1) = 0.5.
  return absolute ? rho * (1 + vo) / (1 - rho) : rho / (1 - rho);
}

// The profile criterion at rho: the least criterion over the observer ratio.
double profileAt(const CrossedReml& reml, bool absolute, double rho, double voHint) {
  auto at = [&](double vo) { return reml.criterion(stimulusRatioAt(absolute, rho, vo), vo); };
  // The observer ratio is searched on [0, 10 (voHint + 1)]. When the minimum falls in the top
  // tenth of the range, the range is widened tenfold, up to four times. After that, the criterion
  // is taken at the last widened end.
  double upper = 10 * (voHint + 1);
  for (int widen = 0; widen < 4; ++widen) {
    std::uintmax_t iterations = 200;
    const auto [vo, best] = boost::math::tools::brent_find_minima(at, 0.0, upper, 30, iterations);
    // vo = 0 is checked separately because Brent's method need not evaluate the bound itself, and
    // the best observer ratio can be 0.
    if (vo < 0.9 * upper) return std::min(best, at(0.0));
    upper *= 10;
  }
  return at(upper);
}

}  // namespace

double stepUp(double single, double n) {
  const double d = 1 + (n - 1) * single;
  if (!std::isfinite(single) || !std::isfinite(n) || d == 0) return NAN;
  return n * single / d;
}

long observersNeeded(double single, double target) {
  if (!std::isfinite(single) || !(single > 0)) return -1;
  if (single >= target) return 1;
  // This solves stepUp(single, n) = target for n. For example, single 0.3 and target 0.8 give 0.8
  // * 0.7 / (0.3 * 0.2) = 9.33, rounded up to 10. An infinite or enormous n gives -1.
  const double n = target * (1 - single) / (single * (1 - target));
  if (!(n < 1e15)) return -1;
  // A value a rounding error above a whole number is that number.
  return static_cast<long>(std::ceil(n * (1 - 1e-12)));
}

Interval profileInterval(const CrossedReml& reml, const VarianceComponents& fit, bool absolute) {
  Interval ci;
  // Without a fit, the interval keeps Interval's defaults.
  if (!fit.fitted() || !std::isfinite(fit.criterion)) return ci;
  const double vs = fit.stimulusRatio, vo = fit.observerRatio;
  const double rho = absolute ? vs / (vs + vo + 1) : vs / (vs + 1);
  // excess is negative where the profile lies within the chi-square cut of the minimum and
  // positive outside; each bound is a root of excess.
  const double level = fit.criterion + kChiSquare95;
  auto excess = [&](double r) { return profileAt(reml, absolute, r, vo) - level; };
  auto tolerance = [](double a, double b) { return std::abs(a - b) <= 1e-7; };

  // When excess at 0 is not positive, 0 lies inside the interval. Otherwise the root is bracketed
  // by 0 and the fitted rho, where the profile is near its minimum and excess is negative.
  if (!(excess(0.0) > 0)) {
    ci.lower = 0;
  } else if (rho > 0) {
    std::uintmax_t iterations = 100;
    const auto [a, b] = boost::math::tools::toms748_solve(excess, 0.0, rho, tolerance, iterations);
    // The midpoint of the final bracket, whose ends are within 1e-7 of each other.
    ci.lower = 0.5 * (a + b);
  } else {
    ci.lower = 0;
  }
  // When even the ceiling lies within the cut, the interval reaches 1.
  const double top = excess(kRhoCeiling);
  if (!(top > 0)) {
    ci.upper = 1;
  } else {
    std::uintmax_t iterations = 100;
    const double from = std::min(rho, kRhoCeiling);
    // If excess is already non-negative at the start of the search, there is no bracket, and the
    // fitted point itself is taken as the bound.
    if (excess(from) >= 0) {
      ci.upper = from;
    } else {
      const auto [a, b] =
          boost::math::tools::toms748_solve(excess, from, kRhoCeiling, tolerance, iterations);
      ci.upper = 0.5 * (a + b);
    }
  }
  return ci;
}

Reliability reliability(const Eigen::MatrixXd& x) {
  Reliability r;
  const CrossedReml reml(x);
  r.components = varianceComponents(reml, x);
  const VarianceComponents& c = r.components;
  r.k = c.harmonicK;
  // Every decision row is added with NaN values first, so the table keeps all of
  // kDecisionObservers even when the fit fails.
  for (int n : kDecisionObservers) r.decision.push_back({n, NAN, NAN});
  if (!c.fitted()) return r;
  const double a1 = c.stimulus / c.total();
  const double c1 = c.stimulus / (c.stimulus + c.residual);
  r.agreement1.value = a1;
  r.consistency1.value = c1;
  r.agreement1.ci = profileInterval(reml, c, true);
  r.consistency1.ci = profileInterval(reml, c, false);
  // The interval bounds are stepped up to k with the same formula as the value.
  auto stepped = [&](const Coefficient& one) {
    return Coefficient{stepUp(one.value, r.k),
                       {stepUp(one.ci.lower, r.k), stepUp(one.ci.upper, r.k)}};
  };
  r.agreementK = stepped(r.agreement1);
  r.consistencyK = stepped(r.consistency1);
  for (DecisionRow& row : r.decision) {
    row.relative = stepUp(c1, row.observers);
    row.absolute = stepUp(a1, row.observers);
  }
  for (std::size_t t = 0; t < kDecisionTargets.size(); ++t) {
    r.relativeNeeded[t] = observersNeeded(c1, kDecisionTargets[t]);
    r.absoluteNeeded[t] = observersNeeded(a1, kDecisionTargets[t]);
  }
  return r;
}

}  // namespace scorva
