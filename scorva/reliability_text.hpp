// SPDX-License-Identifier: GPL-3.0-or-later
// The report's lines for the figures over every rating: the variance components, the ICCs
// of agreement and consistency with their intervals, the generalizability coefficients and
// the decision study, Krippendorff's alpha at each level, and omega; and the notes that
// name what is left as '.'.
#pragma once

#include "krippendorff_levels.hpp"
#include "omega.hpp"
#include "reliability.hpp"

#include <span>
#include <string>
#include <vector>

namespace scorva {

// Variance components (REML, every rating): 120 ratings, 8 observers, 20 stimuli
// Stimulus variance: 1.0012  (share 0.3329)
// ... ICC(A,1): 0.3329  95% CI [0.2920, 0.3794] ... and the decision-study table.
std::vector<std::string> reliabilityLines(const Reliability& r);

// Krippendorff's alpha (nominal): 0.7434  95% CI [a, b]  (pairable ratings: N; bootstrap:
// 1000 resamples, seed S)
std::string krippendorffLevelLine(MeasurementLevel level, const KrippendorffResult& k);

// McDonald's omega (total): 0.8123  (one-factor minimum-residual fit; observers: 20,
// stimuli: 23)
std::string omegaLine(const Omega& w);

// Notes for the figures of these lines that have no value, each naming them; `levels` in the
// order of kMeasurementLevels (the interval level's own notes are the agreement's).
std::vector<std::string> reliabilityNotes(const Reliability& r,
                                          std::span<const KrippendorffResult> levels,
                                          const Omega& w);

}  // namespace scorva
