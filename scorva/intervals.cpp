// SPDX-License-Identifier: GPL-3.0-or-later
#include "intervals.hpp"

#include "numtext.hpp"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/policies/policy.hpp>

#include <algorithm>

namespace scorva {

namespace {

// Domain and overflow errors give NaN (or infinity) instead of throwing; every caller
// checks its result.
using Policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;
using FDistribution = boost::math::fisher_f_distribution<double, Policy>;

bool validDf(double df) {
  return std::isfinite(df) && df > 0;
}

double finiteOrNan(double v) {
  return std::isfinite(v) ? v : NAN;
}

// F with its degrees of freedom and p; the statistic is left missing when its denominator
// mean square is not positive.
FTest fTest(double numerator, double denominator, double df1, double df2) {
  FTest t;
  t.df1 = df1;
  t.df2 = df2;
  if (!(denominator > 0) || !std::isfinite(numerator)) return t;
  t.f = finiteOrNan(numerator / denominator);
  t.p = fUpperTail(t.f, df1, df2);
  return t;
}

// The mean of k observers' coefficient from one observer's bound: k r / (1 + (k - 1) r); a
// denominator that is 0 beside its terms leaves it missing.
double steppedUp(double r, double k) {
  const double den = 1 + (k - 1) * r;
  if (!(std::abs(den) > 1e-12 * (1 + std::abs((k - 1) * r)))) return NAN;
  return finiteOrNan(k * r / den);
}

// The interval of ICC(1,.) or ICC(3,.) from its F test: FL = F / F_0.975(df1, df2),
// FU = F * F_0.975(df2, df1).
void oneWayOrFixed(const FTest& t, double k, IccInference& single, IccInference& average) {
  const double fl = t.f / fQuantile(0.975, t.df1, t.df2);
  const double fu = t.f * fQuantile(0.975, t.df2, t.df1);
  single.ci = {finiteOrNan((fl - 1) / (fl + k - 1)), finiteOrNan((fu - 1) / (fu + k - 1))};
  average.ci = {finiteOrNan(1 - 1 / fl), finiteOrNan(1 - 1 / fu)};
}

// "A", "A and B", "A, B and C".
std::string nameList(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += i + 1 == names.size() ? " and " : ", ";
    s += names[i];
  }
  return s;
}

// The notes: every ICC, test and interval left missing, named with its reason, then the
// coefficients and intervals that show the data disagreeing more than chance.
void iccNotes(const Agreement& a, double msw, double mse, IccInferences& r) {
  const double k = a.observers;
  std::vector<std::string> values, tests, intervals, below, inverted;
  for (std::size_t i = 0; i < 6; ++i) {
    const IccInference& t = r.icc[i];
    const bool oneWay = i == Icc11 || i == Icc1k;
    // F, p and the intervals missing for want of a mean square are said once, below.
    const bool explained = oneWay ? !(msw > 0) : !(mse > 0);
    if (!std::isfinite(a.icc[i])) values.push_back(kIccNames[i]);
    if (!explained && (!std::isfinite(t.test.f) || !std::isfinite(t.test.p)))
      tests.push_back(kIccNames[i]);
    if (!explained && (!std::isfinite(t.ci.lower) || !std::isfinite(t.ci.upper)))
      intervals.push_back(kIccNames[i]);
    const bool single = i == Icc11 || i == Icc21 || i == Icc31;
    if (single && a.icc[i] < -1 / (k - 1) - 1e-12) below.push_back(kIccNames[i]);
    if (t.ci.lower > t.ci.upper) inverted.push_back(kIccNames[i]);
  }
  auto verb = [](const std::vector<std::string>& v) { return v.size() == 1 ? " has" : " have"; };
  if (!values.empty())
    r.notes.push_back(nameList(values) + verb(values) +
                      " no value: a denominator is 0 beside the mean squares (the stimuli's "
                      "means hardly differ).");
  if (!(mse > 0))
    r.notes.push_back(
        "F, p and the intervals of ICC(2,.) and ICC(3,.) need a residual mean square above 0.");
  if (!(msw > 0))
    r.notes.push_back(
        "F, p and the intervals of ICC(1,.) need a within-stimuli mean square above 0.");
  if (!tests.empty())
    r.notes.push_back("F and p of " + nameList(tests) +
                      " are left out: the statistic's mean squares give no value.");
  if (!intervals.empty())
    r.notes.push_back("the 95% CI of " + nameList(intervals) +
                      " is left out where an F quantile does not exist or a bound's denominator "
                      "is 0.");
  if (!below.empty())
    r.notes.push_back(nameList(below) + (below.size() == 1 ? " is" : " are") +
                      " below -1/(k-1) = " + fixed(-1 / (k - 1), 4) +
                      ": the data disagree more than chance would make them.");
  if (!inverted.empty())
    r.notes.push_back("the 95% CI of " + nameList(inverted) +
                      " has its lower bound above its upper: the data disagree more than "
                      "chance would make them.");
}

}  // namespace

double fQuantile(double q, double df1, double df2) {
  if (!validDf(df1) || !validDf(df2) || !(q > 0 && q < 1)) return NAN;
  return finiteOrNan(boost::math::quantile(FDistribution(df1, df2), q));
}

double fUpperTail(double f, double df1, double df2) {
  if (!validDf(df1) || !validDf(df2) || !std::isfinite(f) || f < 0) return NAN;
  return finiteOrNan(boost::math::cdf(boost::math::complement(FDistribution(df1, df2), f)));
}

IccInferences iccIntervals(const Agreement& a) {
  IccInferences r;
  const double n = a.stimuli, k = a.observers;
  if (a.stimuli < 2 || a.observers < 2) {
    r.notes.push_back("tests and intervals need at least two stimuli and two observers.");
    return r;
  }
  // A mean square this small beside the others is rounding left over from a sum of
  // squares that is 0 (observers that differ by a constant leave no residual; stimuli
  // whose means are equal leave none between them).
  const double noise =
      1e-12 * std::max({std::abs(a.msBetweenStimuli), std::abs(a.msBetweenObservers),
                        a.msWithinStimuli, 1e-300});
  const double msr = std::abs(a.msBetweenStimuli) > noise ? a.msBetweenStimuli : 0;
  const double msc = std::abs(a.msBetweenObservers) > noise ? a.msBetweenObservers : 0;
  const double msw = a.msWithinStimuli > noise ? a.msWithinStimuli : 0;
  const double mse = a.msResidual > noise ? a.msResidual : 0;
  const FTest f1 = fTest(msr, msw, n - 1, n * (k - 1));
  const FTest f3 = fTest(msr, mse, n - 1, (n - 1) * (k - 1));
  r.icc[Icc11].test = r.icc[Icc1k].test = f1;
  r.icc[Icc21].test = r.icc[Icc2k].test = r.icc[Icc31].test = r.icc[Icc3k].test = f3;
  oneWayOrFixed(f1, k, r.icc[Icc11], r.icc[Icc1k]);
  oneWayOrFixed(f3, k, r.icc[Icc31], r.icc[Icc3k]);

  // ICC(2,1): the approximate degrees of freedom v of Satterthwaite's kind.
  const double rho = a.icc[Icc21], fj = msc / mse;
  if (mse > 0 && std::isfinite(rho) && std::isfinite(fj)) {
    const double b = n * (1 + (k - 1) * rho) - k * rho;
    const double num = (k - 1) * (n - 1) * std::pow(k * rho * fj + b, 2);
    const double den = (n - 1) * k * k * rho * rho * fj * fj + b * b;
    const double v = num / den;
    const double fs = fQuantile(0.975, n - 1, v), fss = fQuantile(0.975, v, n - 1);
    const double spread = k * msc + (k * n - k - n) * mse;
    const double lo = n * (msr - fs * mse) / (fs * spread + n * msr);
    const double hi = n * (fss * msr - mse) / (spread + n * fss * msr);
    r.icc[Icc21].ci = {finiteOrNan(lo), finiteOrNan(hi)};
    r.icc[Icc2k].ci = {steppedUp(lo, k), steppedUp(hi, k)};
  }
  iccNotes(a, msw, mse, r);
  return r;
}

Interval feldtInterval(double alpha, int n, int k) {
  if (!std::isfinite(alpha) || n < 2 || k < 2) return {};
  const double df1 = n - 1.0, df2 = (n - 1.0) * (k - 1.0);
  return {finiteOrNan(1 - (1 - alpha) * fQuantile(0.975, df1, df2)),
          finiteOrNan(1 - (1 - alpha) * fQuantile(0.025, df1, df2))};
}

}  // namespace scorva
