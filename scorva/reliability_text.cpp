// SPDX-License-Identifier: GPL-3.0-or-later
#include "reliability_text.hpp"

#include "numtext.hpp"

namespace scorva {

namespace {

// Both bounds are printed with four decimals.
std::string ciText(const Interval& ci) {
  return "95% CI [" + fixed(ci.lower, 4) + ", " + fixed(ci.upper, 4) + "]";
}

std::string coefficientLine(const std::string& name, const Coefficient& c) {
  return name + ": " + fixed(c.value, 4) + "  " + ciText(c.ci);
}

// Values of 0 or less, including -1 for "no number of observers", print as '.'.
std::string neededText(long n) {
  return n > 0 ? std::to_string(n) : ".";
}

}  // namespace

// The lines, in order, are the counts, the three components with their shares of the total, k, the
// four ICCs and their interval method, the generalizability coefficients, then the decision table
// and the table of observers needed.
std::vector<std::string> reliabilityLines(const Reliability& r) {
  const VarianceComponents& v = r.components;
  std::vector<std::string> lines;
  lines.push_back("Variance components (REML, every rating): " + std::to_string(v.ratings) +
                  " ratings, " + std::to_string(v.observers) + " observers, " +
                  std::to_string(v.stimuli) + " stimuli");
  const double total = v.total();
  // When the total is not above 0, the share is NaN rather than a division by zero.
  auto component = [&](const char* name, double value) {
    lines.push_back(std::string(name) + ": " + fixed(value, 4) + "  (share " +
                    fixed(total > 0 ? value / total : NAN, 4) + ")");
  };
  component("Stimulus variance", v.stimulus);
  component("Observer variance", v.observer);
  component("Residual variance", v.residual);
  lines.push_back("k (harmonic mean of ratings per stimulus): " + fixed(r.k, 3));
  lines.push_back(coefficientLine("ICC(A,1)", r.agreement1));
  lines.push_back(coefficientLine("ICC(C,1)", r.consistency1));
  lines.push_back(coefficientLine("ICC(A,k)", r.agreementK));
  lines.push_back(coefficientLine("ICC(C,k)", r.consistencyK));
  lines.push_back(std::string("Interval method of ICC(A,.) and ICC(C,.): ") +
                  kReliabilityIntervalMethod);
  // E rho^2 for k observers is the same number as ICC(C,k), and Phi the same as ICC(A,k), so these
  // lines reuse those coefficients.
  lines.push_back(coefficientLine("Generalizability E rho^2 (k observers)", r.consistencyK));
  lines.push_back(coefficientLine("Generalizability Phi (k observers)", r.agreementK));
  lines.push_back("");
  lines.push_back("Decision study: reliability with n observers per stimulus");
  lines.push_back("Observers  E rho^2      Phi");
  for (const DecisionRow& row : r.decision) {
    std::string s;
    // Each decision row gives the observer count and both coefficients at four decimals, each cell
    // with width 8.
    appendCell(s, std::to_string(row.observers), 8);
    appendFixedCell(s, row.relative, 4, 8);
    appendFixedCell(s, row.absolute, 4, 8);
    lines.push_back(s);
  }
  lines.push_back("Observers needed for  E rho^2      Phi");
  for (std::size_t t = 0; t < kDecisionTargets.size(); ++t) {
    std::string s;
    // Each target is printed with two decimals in a cell of width 19, followed by the numbers
    // needed for E rho^2 and for Phi.
    appendFixedCell(s, kDecisionTargets[t], 2, 19);
    appendCell(s, neededText(r.relativeNeeded[t]), 8);
    appendCell(s, neededText(r.absoluteNeeded[t]), 8);
    lines.push_back(s);
  }
  return lines;
}

// The line gives alpha and its bootstrap interval, followed by the pairable-rating count and the
// resample count and seed.
std::string krippendorffLevelLine(MeasurementLevel level, const KrippendorffResult& k) {
  return std::string("Krippendorff's alpha (") + levelName(level) + "): " + fixed(k.alpha, 4) +
         "  " + ciText(k.ci) + "  (pairable ratings: " + std::to_string(k.pairable) +
         "; bootstrap: " + std::to_string(k.resamples) + " resamples, seed " +
         std::to_string(k.seed) + ")";
}

std::string omegaLine(const Omega& w) {
  return "McDonald's omega (total): " + fixed(w.omega, 4) +
         "  (one-factor minimum-residual fit; observers: " + std::to_string(w.observers) +
         ", stimuli: " + std::to_string(w.stimuli) + ")";
}

std::vector<std::string> reliabilityNotes(const Reliability& r,
                                          std::span<const KrippendorffResult> levels,
                                          const Omega& w) {
  std::vector<std::string> notes;
  // This note is always first, whatever the fit gave.
  notes.push_back(
      "ICC(A,.) and ICC(C,.), the variance components, E rho^2, Phi and the decision study use "
      "every rating; ICC(1,.), ICC(2,.) and ICC(3,.) use the stimuli rated by every remaining "
      "observer, and equal ICC(2,.) and ICC(3,.) when every stimulus was rated by everyone.");
  // An unfitted model takes its reason from missingReason. Otherwise, an ICC(A,1) that is not
  // above 0, NaN included, explains why the table of observers needed is all '.'.
  if (!r.components.fitted())
    notes.push_back(
        "the variance components, ICC(A,.), ICC(C,.), E rho^2, Phi and the decision "
        "study have no value: " +
        r.components.missingReason);
  else if (!(r.agreement1.value > 0))
    notes.push_back("the stimulus variance is 0: no number of observers reaches the targets.");
  // The loop stops at the shorter of the two lists, so a shorter span is not read past its end.
  for (std::size_t i = 0; i < levels.size() && i < kMeasurementLevels.size(); ++i) {
    const MeasurementLevel level = kMeasurementLevels[i];
    const KrippendorffResult& k = levels[i];
    if (level == MeasurementLevel::Interval) continue;
    // A finite alpha gets a note only when some resamples gave no value; for example, 990 usable
    // out of 1000 reads "10 of the 1000 ...".
    if (std::isfinite(k.alpha)) {
      if (k.usableResamples < k.resamples)
        notes.push_back(std::to_string(k.resamples - k.usableResamples) + " of the " +
                        std::to_string(k.resamples) + " bootstrap resamples gave no " +
                        levelName(level) + " alpha; its interval is over the others.");
      continue;
    }
    // The ratio message is used only at the ratio level with pairable ratings; any other missing
    // alpha gets the general reason.
    notes.push_back(
        std::string("Krippendorff's alpha (") + levelName(level) + ") has no value: " +
        (level == MeasurementLevel::Ratio && k.pairable > 0
             ? "ratios need ratings of 0 or more, and ratings that are not all alike."
             : "it needs at least two stimuli rated twice or more and ratings that are not all "
               "alike."));
  }
  // The omega note needs both a missing value and a stated reason. The bound note below is written
  // whatever omega's value.
  if (!std::isfinite(w.omega) && !w.missingReason.empty())
    notes.push_back("McDonald's omega has no value: " + w.missingReason);
  if (w.bounded)
    notes.push_back(
        "a loading of the one-factor fit for omega reached its bound (a uniqueness "
        "of 0.005).");
  return notes;
}

}  // namespace scorva
