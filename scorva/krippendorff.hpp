// SPDX-License-Identifier: GPL-3.0-or-later
// Krippendorff's alpha for interval data over every pairable rating, with a percentile
// bootstrap interval over stimuli.
#pragma once

#include "intervals.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace scorva {

inline constexpr int kBootstrapResamples = 1000;
inline constexpr std::uint64_t kBootstrapSeed = 1979;

// The coincidence counts of the ratings: o(v, w) sums, over the stimuli with at least two
// ratings, the ordered pairs of ratings (by different observers) with values v and w, each
// pair weighted 1 / (m_u - 1) for a stimulus of m_u ratings.
struct Coincidences {
  std::vector<double> values;  // the distinct rating values, ascending
  Eigen::MatrixXd o;           // values x values
};

// x: stimuli as rows, observers as columns, NaN for a missing rating.
Coincidences coincidences(const Eigen::MatrixXd& x);

// The distinct finite values of the ratings, ascending (a zero as it was first met), and
// each value's place among them. The scale's values are a handful of small whole numbers,
// found through a table; any other value by a search.
class ValueIndex {
 public:
  explicit ValueIndex(const Eigen::MatrixXd& x);
  const std::vector<double>& values() const { return values_; }
  // The place of v, a finite value of the ratings.
  Eigen::Index operator()(double v) const {
    if (v >= -kReach && v <= kReach) {
      const int whole = static_cast<int>(v);
      if (whole == v) return place_[static_cast<std::size_t>(whole + kReach)];
    }
    return std::lower_bound(values_.begin(), values_.end(), v) - values_.begin();
  }

 private:
  static constexpr int kReach = 4096;
  std::vector<double> values_;
  std::vector<int> place_;  // by whole value + kReach
};

// Alpha from coincidence counts with the interval difference (v - w)^2:
// 1 - (n - 1) sum o(v,w) d(v,w) / sum n_v n_w d(v,w); NaN with fewer than two pairable
// ratings or when every pairable rating has the same value.
double krippendorffAlpha(const Coincidences& c);

struct KrippendorffResult {
  double alpha = NAN;
  Interval ci;        // 2.5 and 97.5 percentiles of the resampled alphas
  long pairable = 0;  // ratings in stimuli rated at least twice
  int pairableStimuli = 0;
  int resamples = 0;        // asked for
  int usableResamples = 0;  // that gave an alpha (every resampled rating alike gives none)
  std::uint64_t seed = 0;
};

// Alpha and its bootstrap interval: `resamples` draws, with replacement, of as many
// pairable stimuli as there are, from a 64-bit Mersenne Twister seeded with `seed`, so a
// rerun gives the same interval on every platform.
KrippendorffResult krippendorffInterval(const Eigen::MatrixXd& x,
                                        int resamples = kBootstrapResamples,
                                        std::uint64_t seed = kBootstrapSeed);

}  // namespace scorva
