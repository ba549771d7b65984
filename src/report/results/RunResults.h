// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's results file as typed values: the run's title block and, for each display
// the charts and tables use, one value with its figures. Read once (ResultsReader), then
// charts and the HTML read members, never keys. A figure that is missing (null in the
// file) is NaN.
#include <QString>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace tabrix::results {

inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

struct Interval {
  double lower = kMissing, upper = kMissing;
};

// A figure with its 95% interval.
struct Estimate {
  double value = kMissing;
  Interval ci95;
};

struct Counts {
  long long read = 0, analysed = 0;
};

struct Condition {
  QString name;
  long long from = 0, to = 0;
};

struct RemovedObserver {
  long long observer = 0;
  QString reason;
};

struct RemovedStimulus {
  long long stimulus = 0;
  QString name, reason;
};

// The title block: what was read, the rules, the removals.
struct RunInfo {
  QString title, dataFile;
  Counts observers, stimuli;
  std::vector<Condition> conditions;
  double minCorrelationWithGroup = kMissing;  // removal rules; missing when off
  double maxRange = kMissing;
  std::vector<RemovedObserver> removedObservers;
  std::vector<RemovedStimulus> removedStimuli;
  double minimumEigenvalue = kMissing;
};

// Display 3.
struct IccFigures {
  double value = kMissing;
  Interval ci95;
  double f = kMissing, df1 = kMissing, df2 = kMissing, p = kMissing;
};

struct AgreementFigures {
  double meanInterObserverCorrelation = kMissing;
  double cronbachAlpha = kMissing;
  Interval cronbachAlphaCi95;
  double standardizedAlpha = kMissing;
  std::map<QString, IccFigures> icc;  // by name, "ICC(1,1)" .. "ICC(3,k)", in name order
  using Krippendorff = Estimate;
  std::optional<Krippendorff> krippendorff;  // files of earlier engines have none

  // Over every rating; files of earlier engines have none of these.
  std::map<QString, Krippendorff> krippendorffLevels;  // "nominal", "ordinal", "interval", "ratio"
  struct Omega {
    double value = kMissing;
    long long observers = 0, stimuli = 0;
  };
  std::optional<Omega> omega;
  struct Component {
    double variance = kMissing, share = kMissing;
  };
  struct Reliability {
    long long ratings = 0, observers = 0, stimuli = 0;
    double mean = kMissing;
    Component stimulus, observer, residual;
    double k = kMissing;  // the harmonic mean of the ratings per stimulus
    QString intervalMethod;
    std::map<QString, Estimate> icc;  // "ICC(A,1)", "ICC(C,1)", "ICC(A,k)", "ICC(C,k)"
    struct DecisionRow {
      long long observers = 0;
      double eRho2 = kMissing, phi = kMissing;
    };
    std::vector<DecisionRow> decision;  // by observers per stimulus, ascending
    struct Needed {
      double target = kMissing;
      std::optional<long long> eRho2, phi;  // none: no number of observers reaches it
    };
    std::vector<Needed> needed;
  };
  std::optional<Reliability> reliability;
};

// Display 4.
struct StimulusFigures {
  long long stimulus = 0;
  QString name;
  QString condition;  // empty when the stimulus lies in no condition
  long long n = 0;
  double mean = kMissing, median = kMissing, sd = kMissing;
  Interval meanCi95;  // missing in files of earlier engines
  double meanZ = kMissing, meanLsr = kMissing, baselineZ = kMissing, baselineLsr = kMissing;
};

// The stimulus measures by their names in the engine's displays ("Mean" .. "Base LSR").
enum class Measure { Mean, Median, MeanZ, MeanLsr, BaselineZ, BaselineLsr };
std::optional<Measure> measureNamed(const QString& name);
double measureOf(const StimulusFigures& s, Measure m);

// Display 5.
struct DistributionFigures {
  std::vector<double> values;  // the output scale, ascending
  struct Row {
    long long stimulus = 0;
    std::vector<double> counts;  // in the order of `values`
  };
  std::vector<Row> stimuli;
};

// Display 8.
struct MeasurePairs {
  double threshold = kMissing;
  struct Pair {
    QString horizontal, vertical;  // measure names
    double r = kMissing;
  };
  std::vector<Pair> pairs;
};

// Display 13.
struct EigenvalueFigures {
  std::vector<long long> observers;  // those in the components
  struct Row {
    long long component = 0;
    double eigenvalue = kMissing, proportion = kMissing, cumulative = kMissing;
    bool kept = false;
  };
  std::vector<Row> eigenvalues;
};

// Display 14.
struct LoadingFigures {
  int kept = 0;
  std::vector<std::vector<double>> loadings;  // observers x kept components
};

// Display 15.
struct ScoreFigures {
  int kept = 0;
  struct Stimulus {
    long long number = 0;
    QString name;
  };
  std::vector<Stimulus> stimuli;            // the complete stimuli
  std::vector<std::vector<double>> scores;  // stimuli x kept components
};

// Display 19.
struct ObserverFigures {
  long long observer = 0, n = 0, missing = 0;
  double mean = kMissing, sd = kMissing, min = kMissing, max = kMissing, range = kMissing,
         rGroup = kMissing;
  std::optional<QString> removed;  // the reason, when removed
};

struct RunResults {
  RunInfo run;
  std::map<int, QString> displays;  // every display the file holds: its number and name

  std::optional<AgreementFigures> agreement;              // display 3
  std::optional<std::vector<StimulusFigures>> stimuli;    // display 4
  std::optional<DistributionFigures> distribution;        // display 5
  std::optional<MeasurePairs> measurePairs;               // display 8
  std::optional<EigenvalueFigures> eigenvalues;           // display 13
  std::optional<LoadingFigures> loadings;                 // display 14
  std::optional<ScoreFigures> scores;                     // display 15
  std::optional<std::vector<ObserverFigures>> observers;  // display 19

  // The name the file gives display `number`, or empty when it does not hold it.
  QString displayName(int number) const;
  // Index into run.conditions of the first condition holding the stimulus; 0 when none.
  int conditionOf(long long stimulus) const;
};

}  // namespace tabrix::results
