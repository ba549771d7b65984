// Tests and 95% confidence intervals for the agreement coefficients: the F tests of the six
// intraclass correlations and their intervals (Shrout & Fleiss 1979; McGraw & Wong 1996),
// and Feldt's interval for Cronbach's alpha. Every function returns NaN for what cannot be
// computed and never throws.
#pragma once

#include "agreement.hpp"

#include <array>
#include <cmath>
#include <string>

namespace scorva {

struct Interval {
  double lower = NAN, upper = NAN;
};

struct FTest {
  double f = NAN;    // the statistic
  double df1 = NAN;  // numerator and denominator degrees of freedom
  double df2 = NAN;
  double p = NAN;  // upper-tail probability
};

struct IccInference {
  FTest test;
  Interval ci;
};

// Why an interval or a test is missing, for the report's note; empty when all are there.
struct IccInferences {
  std::array<IccInference, 6> icc;  // in the order of Icc
  std::string missingReason;
};

// The q-quantile of the F distribution on (df1, df2); NaN when it does not exist (degrees of
// freedom not positive and finite, q outside (0, 1)).
double fQuantile(double q, double df1, double df2);

// The upper-tail probability of f on (df1, df2); NaN when f is not a finite number >= 0.
double fUpperTail(double f, double df1, double df2);

// F, degrees of freedom, p and the 95% interval of each ICC, from the mean squares of the
// n stimuli x k observers layout and the ICC estimates (ICC(2,1) enters its own interval).
// ICC(1,.) is tested with MSR/MSW on (n-1, n(k-1)); ICC(2,.) and ICC(3,.) with MSR/MSE on
// (n-1, (n-1)(k-1)). Needs n >= 2 and k >= 2; a zero MSW or MSE leaves its F missing.
IccInferences iccIntervals(const Agreement& a);

// Feldt's 95% interval for alpha over n stimuli and k observers:
// 1 - (1 - alpha) F_0.975 .. 1 - (1 - alpha) F_0.025 on (n-1, (n-1)(k-1)).
Interval feldtInterval(double alpha, int n, int k);

}  // namespace scorva
