// SPDX-License-Identifier: GPL-3.0-or-later
// The report's lines for the agreement tests and intervals, and the notes that explain a
// figure left as '.'.
#pragma once

#include "intervals.hpp"
#include "krippendorff.hpp"
#include "pairwise.hpp"

#include <string>
#include <vector>

namespace scorva {

// ICC(2,1): 0.2898  95% CI [0.0188, 0.7614]  F(5, 15) = 11.0272  p = 0.0001
std::string iccLine(const std::string& name, double icc, const IccInference& t);
// Cronbach's alpha: 0.9093  95% CI [0.6757, 0.9859]
std::string alphaLine(double alpha, const Interval& ci);
// Krippendorff's alpha (interval): 0.8491  95% CI [a, b]  (pairable ratings: N; bootstrap:
// 1000 resamples, seed S)
std::string krippendorffLine(const KrippendorffResult& k);
// Mean inter-observer correlation (pairwise): 0.5504  (pairs: P)
std::string pairwiseLine(const PairwiseMeanR& p);

// p with four decimals, "< 0.0001" below that, "." when missing (after "p = " or "p ").
std::string pText(double p);

// Notes for the figures of these lines that could not be computed.
std::vector<std::string> agreementNotes(const IccInferences& icc, bool haveComplete,
                                        const KrippendorffResult& k, const PairwiseMeanR& p);

}  // namespace scorva
