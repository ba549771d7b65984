// SPDX-License-Identifier: GPL-3.0-or-later
// Tests and 95% confidence intervals for the agreement coefficients: the F tests of the six
// intraclass correlations and their intervals (Shrout & Fleiss 1979; McGraw & Wong 1996),
// and Feldt's interval for Cronbach's alpha. Every function returns NaN for what cannot be
// computed and never throws.
#pragma once

#include "agreement.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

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

// The report's notes on these figures: why each ICC, test or interval left as '.' is
// missing, and where the data disagree more than chance; empty when there is nothing to say.
struct IccInferences {
  std::array<IccInference, 6> icc;  // in the order of Icc
  std::vector<std::string> notes;
};

// The names the report gives the six ICCs, in the order of Icc.
inline constexpr std::array<const char*, 6> kIccNames{"ICC(1,1)", "ICC(2,1)", "ICC(3,1)",
                                                      "ICC(1,k)", "ICC(2,k)", "ICC(3,k)"};

// The q-quantile of the F distribution on (df1, df2); NaN when it does not exist (degrees of
// freedom not positive and finite, q outside (0, 1)).
double fQuantile(double q, double df1, double df2);

// The upper-tail probability of f on (df1, df2); NaN when f is not a finite number >= 0.
double fUpperTail(double f, double df1, double df2);

// F, degrees of freedom, p and the 95% interval of each ICC, from the mean squares of the
// n stimuli x k observers layout and the ICC estimates (ICC(2,1) enters its own interval).
// ICC(1,.) is tested with MSR/MSW on (n-1, n(k-1)); ICC(2,.) and ICC(3,.) with MSR/MSE on
// (n-1, (n-1)(k-1)). Needs n >= 2 and k >= 2; a zero MSW or MSE leaves its F missing. A
// mean square or a stepped-up denominator that is 0 beside the mean squares counts as 0.
IccInferences iccIntervals(const Agreement& a);

// Feldt's 95% interval for alpha over n stimuli and k observers:
// 1 - (1 - alpha) F_0.975 .. 1 - (1 - alpha) F_0.025 on (n-1, (n-1)(k-1)).
Interval feldtInterval(double alpha, int n, int k);

}  // namespace scorva
