// SPDX-License-Identifier: GPL-3.0-or-later
// From the raw data to every measure the report shows.
#pragma once

#include "agreement.hpp"
#include "control.hpp"
#include "datafile.hpp"
#include "intervals.hpp"
#include "krippendorff.hpp"
#include "krippendorff_levels.hpp"
#include "omega.hpp"
#include "pairwise.hpp"
#include "pca.hpp"
#include "progress.hpp"
#include "reliability.hpp"

#include <Eigen/Dense>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scorva {

// Ratings on the output scale, stimuli as rows and observers as columns; NaN is missing.
// A rating of 9999, or one that matches none of the first `responses` input values, is
// missing; `unmatched` counts the latter.
Eigen::MatrixXd mapScale(const RawData& raw, const Control& c, int* unmatched = nullptr);

struct RemovalRules {
  std::vector<int> excludedObservers;  // counted from 1
  std::vector<int> excludedStimuli;
  std::optional<double> missingObserver;  // remove an observer with at least this many missing
  std::optional<double> missingStimulus;  // remove a stimulus with at least this many missing
  std::optional<double> minCorrelation;   // remove an observer whose r with the group is below
  std::optional<double> maxRange;         // remove an observer whose range is at most this
};

struct Removals {
  std::vector<std::string> observer;  // reason, empty while kept
  std::vector<std::string> stimulus;
  std::vector<int> keptObservers;  // indices counted from 0
  std::vector<int> keptStimuli;
};

// The five rules in order: exclusions, missing per observer, missing per stimulus, range,
// correlation with the group.
Removals applyRemovals(const Eigen::MatrixXd& r, const RemovalRules& rules);

// For every observer: Pearson r between its ratings and the mean of the other kept
// observers' ratings, over the kept stimuli both have.
std::vector<double> correlationWithGroup(const Eigen::MatrixXd& r,
                                         const std::vector<int>& keptObservers,
                                         const std::vector<int>& keptStimuli);

struct ObserverStats {
  int n = 0, missing = 0;
  double mean = NAN, sd = NAN, min = NAN, max = NAN, range = NAN;
  double rGroup = NAN;
};

struct StimulusStats {
  int n = 0;
  double mean = NAN, median = NAN, sd = NAN;
  double meanZ = NAN, meanLsr = NAN, baselineZ = NAN, baselineLsr = NAN;
  int condition = -1;  // the first condition holding the stimulus, or -1
};

enum Measure { MMean, MMedian, MMeanZ, MMeanLsr, MBaselineZ, MBaselineLsr, MeasureCount };
extern const char* const kMeasureNames[MeasureCount];

struct Analysis {
  Eigen::MatrixXd ratings;  // all stimuli and observers, output scale
  int unmatched = 0;
  Removals removals;
  std::vector<ObserverStats> observers;  // every observer, over the kept stimuli

  // Kept stimuli (rows) by kept observers (columns). The baseline-adjusted values are
  // z and lsr minus the observer's baseline mean (NaN when it has none).
  Eigen::MatrixXd kept;
  std::vector<double> baselineZ, baselineLsr;  // per kept observer
  std::vector<double> zMean, zSd;              // per kept observer; NaN: no z-scores
  std::vector<double> lsrIntercept, lsrSlope;  // per kept observer; NaN: no fit
  std::vector<StimulusStats> stimuli;          // per kept stimulus
  std::vector<int> baselineRows;               // kept rows in condition 1

  // Condition means of the six measures, conditions by measures.
  Eigen::MatrixXd conditionMeans;

  // Agreement and components, on the kept stimuli every kept observer rated.
  std::vector<int> completeRows;  // rows of `kept`
  Agreement agreement;
  IccInferences iccTests;
  Interval alphaInterval;  // Feldt's
  // Agreement over every pairable rating (display 3), complete stimuli or not.
  PairwiseMeanR pairwise;
  KrippendorffResult krippendorff;
  // Display 3's reliability over every rating: the variance components, ICC(A,.) and
  // ICC(C,.), the decision study; Krippendorff's alpha at each level, in the order of
  // kMeasurementLevels (the interval level equals `krippendorff`, which the report and the
  // results file show for it); omega over the complete stimuli.
  Reliability reliability;
  std::array<KrippendorffResult, kMeasurementLevels.size()> krippendorffLevels;
  Omega omega;
  // The complete rows' standardized ratings (completeRows x kept observers; 0 throughout
  // the column of an observer without variance there).
  Eigen::MatrixXd standardized;
  std::vector<int> pcaObservers;  // columns of `kept` that enter the components
  Pca pca;
  Eigen::MatrixXd scores;  // completeRows x kept components

  std::vector<std::string> warnings;  // printed under the title block

  // The z-score and the least squares rating of kept row i, kept observer j (NaN when
  // missing or not computable), made from the kept rating when asked for.
  double z(Eigen::Index i, Eigen::Index j) const {
    const auto o = static_cast<std::size_t>(j);
    return rescaled(kept(i, j), zMean[o], zSd[o]);
  }
  double lsr(Eigen::Index i, Eigen::Index j) const {
    const auto o = static_cast<std::size_t>(j);
    return rescaled(kept(i, j), lsrIntercept[o], lsrSlope[o]);
  }
  // (x - centre) / scale, NaN when x or scale is not finite: a z-score from the observer's
  // mean and standard deviation, a least squares rating from the fit's intercept and slope.
  static double rescaled(double x, double centre, double scale) {
    return std::isfinite(x) && std::isfinite(scale) ? (x - centre) / scale : NAN;
  }
};

// Takes the data file's integers by value so that a caller can hand them over (std::move)
// and have them released once they are on the output scale.
Analysis analyse(RawData raw, const Control& c, Progress* progress = nullptr);
// Whether display `number` is made from the measures alone: neither display 3's agreement
// nor the components.
bool fromMeasuresAlone(int number);

// Called, on whichever thread made them, once parts of the analysis are whole. From then on
// those members do not change, and another thread may read them while the rest is still
// being made (into members of their own).
struct AnalysisSteps {
  // The measures: the ratings, removals, kept ratings, observer and stimulus figures,
  // z-scores, least squares fits, baseline and condition means.
  std::function<void()> measuresDone;
  // With display 3 shown, its figures: the agreement, the figures over every rating and
  // omega (not called without display 3).
  std::function<void()> agreementDone;
};

// The same into `a` (empty), calling the steps as their parts are whole.
void analyse(Analysis& a, RawData raw, const Control& c, Progress* progress,
             const AnalysisSteps& steps);

// Stimulus measures as a stimuli x 6 matrix, in the order of kMeasureNames.
Eigen::MatrixXd measureMatrix(const Analysis& a);

// Pairwise correlations of the columns (pairs of finite values only).
Eigen::MatrixXd columnCorrelations(const Eigen::MatrixXd& m);

double median(std::vector<double> v);

}  // namespace scorva
