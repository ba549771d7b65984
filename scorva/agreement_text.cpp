// SPDX-License-Identifier: GPL-3.0-or-later
#include "agreement_text.hpp"

#include "numtext.hpp"

namespace scorva {

namespace {

// Both ends are shown with four decimals.
std::string ciText(const Interval& ci) {
  return "95% CI [" + fixed(ci.lower, 4) + ", " + fixed(ci.upper, 4) + "]";
}

// Degrees of freedom are rounded to whole numbers; a missing df shows as '.', as other missing
// figures do.
std::string dfText(double df) {
  return std::isfinite(df) ? std::to_string(static_cast<long long>(std::llround(df))) : ".";
}

}  // namespace

std::string pText(double p) {
  // The non-finite check comes first, so NaN is never compared with the threshold.
  if (!std::isfinite(p)) return "p = .";
  if (p < 0.0001) return "p < 0.0001";
  return "p = " + fixed(p, 4);
}

// The degrees of freedom, F and p come from the same test in t, and the interval from t.ci.
std::string iccLine(const std::string& name, double icc, const IccInference& t) {
  return name + ": " + fixed(icc, 4) + "  " + ciText(t.ci) + "  F(" + dfText(t.test.df1) + ", " +
         dfText(t.test.df2) + ") = " + fixed(t.test.f, 4) + "  " + pText(t.test.p);
}

std::string alphaLine(double alpha, const Interval& ci) {
  return "Cronbach's alpha: " + fixed(alpha, 4) + "  " + ciText(ci);
}

std::string krippendorffLine(const KrippendorffResult& k) {
  return "Krippendorff's alpha (interval): " + fixed(k.alpha, 4) + "  " + ciText(k.ci) +
         "  (pairable ratings: " + std::to_string(k.pairable) +
         "; bootstrap: " + std::to_string(k.resamples) + " resamples, seed " +
         std::to_string(k.seed) + ")";
}

std::string pairwiseLine(const PairwiseMeanR& p) {
  return "Mean inter-observer correlation (pairwise): " + fixed(p.meanR, 4) +
         "  (pairs: " + std::to_string(p.pairs) + ")";
}

// Without complete stimuli, one general note replaces the ICC notes, since those figures were
// never computed; otherwise the ICC notes are passed on as they are.
std::vector<std::string> agreementNotes(const IccInferences& icc, bool haveComplete,
                                        const KrippendorffResult& k, const PairwiseMeanR& p) {
  std::vector<std::string> notes;
  if (!haveComplete)
    notes.push_back(
        "the measures over stimuli rated by every remaining observer (correlation, alpha, "
        "mean squares, ICCs) need at least two observers and two such stimuli; Krippendorff's "
        "alpha and the pairwise mean correlation use every pairable rating.");
  else
    notes.insert(notes.end(), icc.notes.begin(), icc.notes.end());
  // A NaN alpha gets its own reason. Otherwise a note is added only when some bootstrap resamples
  // gave no alpha, with the count of those left out.
  if (!std::isfinite(k.alpha))
    notes.push_back(
        "Krippendorff's alpha needs at least two stimuli rated twice or more and ratings that "
        "are not all alike.");
  else if (k.usableResamples < k.resamples)
    notes.push_back(std::to_string(k.resamples - k.usableResamples) + " of the " +
                    std::to_string(k.resamples) +
                    " bootstrap resamples held ratings all alike and gave no alpha; the "
                    "interval is over the others.");
  // Zero pairs means no pair of observers qualified, so the pairwise mean is '.'.
  if (p.pairs == 0)
    notes.push_back(
        "the pairwise mean correlation needs two observers with at least 3 stimuli in common "
        "and some spread over them.");
  return notes;
}

}  // namespace scorva
