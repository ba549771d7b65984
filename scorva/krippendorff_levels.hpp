// SPDX-License-Identifier: GPL-3.0-or-later
// Krippendorff's alpha at each level of measurement (nominal, ordinal, interval, ratio) with
// its percentile bootstrap interval over stimuli, drawn as the interval-level figure draws
// them (same generator, seed and order), so the interval level gives the same interval.
#pragma once

#include "krippendorff.hpp"

#include <array>

namespace scorva {

enum class MeasurementLevel { Nominal, Ordinal, Interval, Ratio };
inline constexpr std::array<MeasurementLevel, 4> kMeasurementLevels{
    MeasurementLevel::Nominal, MeasurementLevel::Ordinal, MeasurementLevel::Interval,
    MeasurementLevel::Ratio};

// "nominal", "ordinal", "interval", "ratio".
const char* levelName(MeasurementLevel level);

// The squared difference of the level between the i-th and j-th of the sorted values, given
// how often each value was paired (the ordinal difference depends on those counts):
//   nominal: 0 when equal, 1 otherwise;
//   ordinal: (sum of n_g for g from i to j - (n_i + n_j) / 2)^2;
//   interval: (v_i - v_j)^2;
//   ratio: ((v_i - v_j) / (v_i + v_j))^2, 0 for two zeros.
Eigen::MatrixXd levelDifferences(const std::vector<double>& values, const Eigen::VectorXd& n,
                                 MeasurementLevel level);

// Alpha at the level from coincidence counts; NaN where it has no value (fewer than two
// pairable ratings, ratings all alike, or negative values at the ratio level).
double krippendorffAlpha(const Coincidences& c, MeasurementLevel level);

// Alpha at every level (in the order of kMeasurementLevels) over every pairable rating of x,
// each with its bootstrap interval; one set of resamples serves them all.
std::array<KrippendorffResult, kMeasurementLevels.size()> krippendorffLevels(
    const Eigen::MatrixXd& x, int resamples = kBootstrapResamples,
    std::uint64_t seed = kBootstrapSeed);

// Alpha at the level over every pairable rating of x (stimuli as rows, observers as
// columns, NaN missing), with its bootstrap interval.
KrippendorffResult krippendorffLevel(const Eigen::MatrixXd& x, MeasurementLevel level,
                                     int resamples = kBootstrapResamples,
                                     std::uint64_t seed = kBootstrapSeed);

}  // namespace scorva
