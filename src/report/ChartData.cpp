// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ChartData.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace tabrix {

using namespace results;

// The charts speak the user's language (the window's, which the PDF and HTML exports share):
// titles, axes, legends, reference lines, tooltips and the reasons a chart is not drawn.
// The names the results file gives (stimuli, conditions, measures) stay as they are.
namespace {

// name: the display's name, marked for translation in the context "Charts".
QString offReason(int n, const char* name) {
  // Both the sentence and the display's name go through the "Charts" context, so name must be
  // marked with QT_TRANSLATE_NOOP for it to be translated. For example, offReason(13, "PCA
  // Eigenvalues") gives "Display 13 (PCA Eigenvalues) is not switched on for this run."
  return QCoreApplication::translate("Charts", "Display %1 (%2) is not switched on for this run.")
      .arg(n)
      .arg(QCoreApplication::translate("Charts", name));
}

// The list is never empty: a run without conditions gets the single group "all stimuli", which
// becomes the whole legend.
QStringList conditionNames(const RunResults& results) {
  QStringList names;
  for (const Condition& c : results.run.conditions) names << c.name;
  if (names.isEmpty()) names << QCoreApplication::translate("Charts", "all stimuli");
  return names;
}

// A number as a tooltip shows it (what QString::arg would write in its place). Tooltips fill
// every number in at once beside the names, so a name holding "%2" stays as it is.
QString num(double v, char format = 'g', int precision = -1) {
  // Width 0 and precision -1 leave QString::arg's own defaults in place. Callers pass the result
  // as one argument of a multi-argument arg call, so the numbers are filled in together with the
  // names.
  return QStringLiteral("%1").arg(v, 0, format, precision);
}

// Row i's value k of a matrix, missing when the row is short.
double entry(const std::vector<std::vector<double>>& m, std::size_t i, std::size_t k) {
  // Only k is checked against the row; the caller's loop must keep i below m.size().
  return k < m[i].size() ? m[i][k] : kMissing;
}

// A Line chart joins its points in the order they are added, so the components keep the order of
// the eigenvalue rows. Kept components go into group 0 and are drawn as crosses.
Chart scree(const RunResults& results) {
  Chart c;
  c.id = "scree";
  c.title = QCoreApplication::translate("Charts", "Scree plot");
  c.xLabel = QCoreApplication::translate("Charts", "Component");
  c.yLabel = QCoreApplication::translate("Charts", "Eigenvalue");
  c.kind = Chart::Kind::Line;
  c.groups = {QCoreApplication::translate("Charts", "kept"),
              QCoreApplication::translate("Charts", "not kept")};
  if (!results.eigenvalues) {
    c.emptyReason = offReason(13, QT_TRANSLATE_NOOP("Charts", "PCA Eigenvalues"));
    return c;
  }
  for (const EigenvalueFigures::Row& e : results.eigenvalues->eigenvalues) {
    ChartPoint p;
    p.x = double(e.component);
    p.y = e.eigenvalue;
    // A component with no eigenvalue is left out, so the line joins its neighbours.
    if (std::isnan(p.y)) continue;
    p.group = e.kept ? 0 : 1;
    p.marked = e.kept;
    p.tip = (e.kept ? QCoreApplication::translate("Charts", "Component %1: eigenvalue %2 (kept)")
                    : QCoreApplication::translate("Charts", "Component %1: eigenvalue %2"))
                .arg(p.x)
                .arg(p.y, 0, 'f', 4);
    c.points.push_back(p);
  }
  // An empty chart still gets the minimum-eigenvalue line below; the reason alone keeps it from
  // being drawn.
  if (c.points.empty())
    c.emptyReason = QCoreApplication::translate(
        "Charts", "The run has no eigenvalues (too few complete stimuli).");
  // A NaN minimum means the run sets none, so no horizontal line is drawn.
  const double minEigen = results.run.minimumEigenvalue;
  if (!std::isnan(minEigen))
    c.lines.push_back(
        {true, minEigen, QCoreApplication::translate("Charts", "minimum eigenvalue")});
  return c;
}

// Returns one chart per component after the first, each plotting component 1 against component
// k+1: with kept = 3 the ids are "loadings-1-2" and "loadings-1-3". When the display is off or
// fewer than two components are kept, the single base chart carries the reason, so the list always
// has a loadings entry.
std::vector<Chart> loadings(const RunResults& results) {
  std::vector<Chart> out;
  // Without the eigenvalue display there are no observer numbers, and the points are labelled by
  // row instead.
  const std::vector<long long> observers =
      results.eigenvalues ? results.eigenvalues->observers : std::vector<long long>();
  Chart base;
  base.id = "loadings";
  base.title = QCoreApplication::translate("Charts", "Component loadings");
  base.kind = Chart::Kind::Scatter;
  base.groups = {QCoreApplication::translate("Charts", "observer")};
  if (!results.loadings) {
    base.emptyReason = offReason(14, QT_TRANSLATE_NOOP("Charts", "PCA Component loadings"));
    return {base};
  }
  const int kept = results.loadings->kept;
  if (kept < 2) {
    base.emptyReason = QCoreApplication::translate(
        "Charts", "Only one component is kept; the loadings chart needs two.");
    return {base};
  }
  const auto& rows = results.loadings->loadings;
  for (int k = 1; k < kept; ++k) {
    Chart c = base;
    c.id = QString("loadings-1-%1").arg(k + 1);
    c.title = QCoreApplication::translate("Charts", "Loadings: component 1 against component %1")
                  .arg(k + 1);
    c.xLabel = QCoreApplication::translate("Charts", "Component 1");
    c.yLabel = QCoreApplication::translate("Charts", "Component %1").arg(k + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ChartPoint p;
      p.x = entry(rows, i, 0);
      p.y = entry(rows, i, std::size_t(k));
      if (std::isnan(p.x) || std::isnan(p.y)) continue;
      // A row with an observer number is labelled "O<number>"; a row beyond the list gets
      // "#<row>", counting from 1.
      p.label = i < observers.size() ? QString("O%1").arg(observers[i]) : QString("#%1").arg(i + 1);
      p.tip = QString("%1: %2, %3").arg(p.label).arg(p.x, 0, 'f', 4).arg(p.y, 0, 'f', 4);
      c.points.push_back(p);
    }
    // Unlabelled zero lines on both axes split the plane into quadrants. A chart whose points were
    // all skipped gets no reason here, so it reports the generic "Nothing to draw."
    c.lines.push_back({true, 0, ""});
    c.lines.push_back({false, 0, ""});
    out.push_back(c);
  }
  return out;
}

// Plots the stimuli on the first two components, coloured by condition.
Chart scores(const RunResults& results) {
  Chart c;
  c.id = "scores";
  c.title = QCoreApplication::translate("Charts", "Component scores of the stimuli");
  c.xLabel = QCoreApplication::translate("Charts", "Component 1");
  c.yLabel = QCoreApplication::translate("Charts", "Component 2");
  c.kind = Chart::Kind::Scatter;
  c.groups = conditionNames(results);
  if (!results.scores) {
    c.emptyReason = offReason(15, QT_TRANSLATE_NOOP("Charts", "PCA Component scores"));
    return c;
  }
  const ScoreFigures& d = *results.scores;
  if (d.kept < 2) {
    c.emptyReason = QCoreApplication::translate(
        "Charts", "Only one component is kept; the scores chart needs two.");
    return c;
  }
  // Bounded by both lists, so if the scores and the stimuli differ in length, the extra entries
  // are dropped.
  for (std::size_t i = 0; i < d.scores.size() && i < d.stimuli.size(); ++i) {
    const ScoreFigures::Stimulus& s = d.stimuli[i];
    ChartPoint p;
    p.x = entry(d.scores, i, 0);
    p.y = entry(d.scores, i, 1);
    if (std::isnan(p.x) || std::isnan(p.y)) continue;
    p.group = results.conditionOf(s.number);
    p.label = s.name;
    // QStringList::value gives an empty name for a group index outside the legend. All four parts
    // are filled in one call, so a "%" in a stimulus name is not replaced.
    p.tip = QString("%1 (%2): %3, %4")
                .arg(s.name, c.groups.value(p.group), num(p.x, 'f', 3), num(p.y, 'f', 3));
    c.points.push_back(p);
  }
  if (c.points.empty())
    c.emptyReason = QCoreApplication::translate("Charts", "No stimulus has scores.");
  return c;
}

// Ratings are summed per condition over all of its stimuli, then each condition's counts become
// percentages of its own total. For example, counts {2, 6, 2} give 20, 60 and 20.
Chart distribution(const RunResults& results) {
  Chart c;
  c.id = "distribution";
  c.title = QCoreApplication::translate("Charts", "Distribution of ratings per condition");
  c.xLabel = QCoreApplication::translate("Charts", "Rating (output scale)");
  c.yLabel = QCoreApplication::translate("Charts", "Share of the condition's ratings (%)");
  c.kind = Chart::Kind::Bars;
  c.groups = conditionNames(results);
  if (!results.distribution) {
    c.emptyReason = offReason(5, QT_TRANSLATE_NOOP("Charts", "Distribution of Ratings"));
    return c;
  }
  const DistributionFigures& d = *results.distribution;
  const std::size_t values = d.values.size();
  // Each bar's x is the index of its value, and categories holds the value's text for the axis.
  for (double v : d.values) c.categories << QString::number(v);
  std::vector<std::vector<double>> counts(std::size_t(c.groups.size()),
                                          std::vector<double>(values));
  for (const DistributionFigures::Row& s : d.stimuli) {
    const std::size_t g = std::size_t(results.conditionOf(s.stimulus));
    // Counts beyond the list of values are ignored.
    for (std::size_t i = 0; i < s.counts.size() && i < values; ++i) counts[g][i] += s.counts[i];
  }
  for (int g = 0; g < c.groups.size(); ++g) {
    double total = 0;
    for (double n : counts[std::size_t(g)]) total += n;
    // A condition with no ratings adds no bars, which avoids dividing by zero.
    if (total <= 0) continue;
    for (std::size_t i = 0; i < values; ++i) {
      ChartPoint p;
      p.x = double(i);
      p.y = 100.0 * counts[std::size_t(g)][i] / total;
      p.group = g;
      p.tip = QCoreApplication::translate("Charts", "%1, rating %2: %3 ratings (%4%)")
                  .arg(c.groups[g], c.categories[qsizetype(i)], num(counts[std::size_t(g)][i]),
                       num(p.y, 'f', 1));
      c.points.push_back(p);
    }
  }
  if (c.points.empty())
    c.emptyReason = QCoreApplication::translate("Charts", "No ratings were analysed.");
  return c;
}

// Each observer is placed by the range of their ratings and their correlation with the group.
// Removed observers go into group 1 as crosses, and their tooltip carries the removal text.
Chart screening(const RunResults& results) {
  Chart c;
  c.id = "screening";
  c.title = QCoreApplication::translate("Charts", "Observer screening");
  c.xLabel = QCoreApplication::translate("Charts", "Range of the observer's ratings");
  c.yLabel = QCoreApplication::translate("Charts", "Correlation with the group");
  c.kind = Chart::Kind::Scatter;
  c.groups = {QCoreApplication::translate("Charts", "kept"),
              QCoreApplication::translate("Charts", "removed")};
  if (!results.observers) {
    c.emptyReason = offReason(19, QT_TRANSLATE_NOOP("Charts", "Analysis by Observers"));
    return c;
  }
  for (const ObserverFigures& o : *results.observers) {
    ChartPoint p;
    p.x = o.range;
    p.y = o.rGroup;
    if (std::isnan(p.x) || std::isnan(p.y)) continue;
    const bool removed = o.removed.has_value();
    p.group = removed ? 1 : 0;
    p.marked = removed;
    p.label = QString("O%1").arg(o.observer);
    p.tip = removed ? QCoreApplication::translate("Charts", "%1: range %2, r %3; removed: %4")
                          .arg(p.label)
                          .arg(p.x)
                          .arg(p.y, 0, 'f', 4)
                          .arg(*o.removed)
                    : QCoreApplication::translate("Charts", "%1: range %2, r %3")
                          .arg(p.label)
                          .arg(p.x)
                          .arg(p.y, 0, 'f', 4);
    c.points.push_back(p);
  }
  if (c.points.empty())
    c.emptyReason = QCoreApplication::translate(
        "Charts", "No observer has both a range and a correlation with the group.");
  // Each threshold line is added only when the run sets it: a horizontal line at the lowest
  // correlation and a vertical line at the range limit.
  const double minR = results.run.minCorrelationWithGroup;
  const double maxRange = results.run.maxRange;
  if (!std::isnan(minR))
    c.lines.push_back(
        {true, minR, QCoreApplication::translate("Charts", "removal: correlation below")});
  if (!std::isnan(maxRange))
    c.lines.push_back(
        {false, maxRange, QCoreApplication::translate("Charts", "removal: range at most")});
  return c;
}

// The stimulus means with their 95% intervals as the engine computed them.
Chart means(const RunResults& results) {
  // Points are gathered per condition, each condition is sorted by ascending mean, and the
  // conditions are then laid out one after another with x as the running index. For example,
  // condition A with means 3 and 1 and condition B with mean 2 give x 0 = A's 1, x 1 = A's 3 and x
  // 2 = B's 2.
  Chart c;
  c.id = "means";
  c.title = QCoreApplication::translate("Charts", "Stimulus means with 95% intervals");
  c.xLabel = QCoreApplication::translate("Charts", "Stimulus (by condition, sorted by mean)");
  c.yLabel = QCoreApplication::translate("Charts", "Mean rating");
  c.kind = Chart::Kind::Intervals;
  c.groups = conditionNames(results);
  if (!results.stimuli) {
    c.emptyReason = offReason(4, QT_TRANSLATE_NOOP("Charts", "Analysis by Stimuli"));
    return c;
  }
  std::vector<std::vector<ChartPoint>> byCondition(std::size_t(c.groups.size()));
  for (const StimulusFigures& s : *results.stimuli) {
    ChartPoint p;
    p.y = s.mean;
    if (std::isnan(p.y)) continue;
    // The interval is set only when both bounds exist; otherwise low and high stay NaN and the
    // tooltip leaves the interval out.
    if (!std::isnan(s.meanCi95.lower) && !std::isnan(s.meanCi95.upper)) {
      p.low = s.meanCi95.lower;
      p.high = s.meanCi95.upper;
    }
    p.group = results.conditionOf(s.stimulus);
    p.label = s.name;
    p.tip = std::isnan(p.low)
                ? QCoreApplication::translate("Charts", "%1: mean %2 (n %3)")
                      .arg(p.label, num(p.y, 'f', 3), QString::number(s.n))
                : QCoreApplication::translate("Charts", "%1: mean %2, 95% interval [%3, %4] (n %5)")
                      .arg(p.label, num(p.y, 'f', 3), num(p.low, 'f', 3), num(p.high, 'f', 3),
                           QString::number(s.n));
    byCondition[std::size_t(p.group)].push_back(p);
  }
  for (auto& group : byCondition) {
    // A stable sort keeps stimuli with equal means in results-file order.
    std::stable_sort(group.begin(), group.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.y < b.y; });
    for (auto& p : group) {
      p.x = double(c.points.size());
      // The name moves to the axis category and is cleared from the point, so it is not drawn
      // twice.
      c.categories << p.label;
      p.label.clear();
      c.points.push_back(p);
    }
  }
  if (c.points.empty())
    c.emptyReason = QCoreApplication::translate("Charts", "No stimulus has a mean.");
  return c;
}

// Returns one chart per pair of measures. Three cases end with a single chart carrying a reason:
// the display is off, no pair is listed, or the stimulus measures the points come from are off.
std::vector<Chart> pairs(const RunResults& results) {
  Chart base;
  base.id = "pairs";
  base.title = QCoreApplication::translate("Charts", "Pairs of measures");
  base.kind = Chart::Kind::Scatter;
  base.groups = conditionNames(results);
  if (!results.measurePairs) {
    base.emptyReason = offReason(8, QT_TRANSLATE_NOOP("Charts", "Scattergrams"));
    return {base};
  }
  const MeasurePairs& d8 = *results.measurePairs;
  if (d8.pairs.empty()) {
    base.emptyReason =
        QCoreApplication::translate(
            "Charts", "No pair of measures correlates below the scattergram threshold %1.")
            .arg(d8.threshold);
    return {base};
  }
  if (!results.stimuli) {
    base.emptyReason = QCoreApplication::translate(
        "Charts",
        "The pairs' values are the stimulus measures of display 4 (Analysis by "
        "Stimuli), which is not switched on for this run.");
    return {base};
  }
  std::vector<Chart> out;
  for (std::size_t i = 0; i < d8.pairs.size(); ++i) {
    const MeasurePairs::Pair& pr = d8.pairs[i];
    Chart c = base;
    // A name that measureNamed does not resolve still yields a chart with a reason, so the pair
    // appears in the not-drawn line.
    const std::optional<Measure> h = measureNamed(pr.horizontal), v = measureNamed(pr.vertical);
    c.xLabel = pr.horizontal;
    c.yLabel = pr.vertical;
    c.id = QString("pair-%1").arg(i + 1);
    // The vertical measure comes first: "%1 against %2" takes the y label and then the x label,
    // and the following arg fills %3 with r.
    c.title = QCoreApplication::translate("Charts", "%1 against %2 (r = %3)")
                  .arg(c.yLabel, c.xLabel)
                  .arg(pr.r, 0, 'f', 4);
    if (!h || !v) {
      c.emptyReason = QCoreApplication::translate(
          "Charts", "The pair names a measure this Tabrix does not know.");
      out.push_back(c);
      continue;
    }
    for (const StimulusFigures& s : *results.stimuli) {
      ChartPoint p;
      p.x = measureOf(s, *h);
      p.y = measureOf(s, *v);
      if (std::isnan(p.x) || std::isnan(p.y)) continue;
      p.group = results.conditionOf(s.stimulus);
      p.tip = QString("%1: %2, %3").arg(s.name, num(p.x), num(p.y));
      c.points.push_back(p);
    }
    if (c.points.empty())
      c.emptyReason = QCoreApplication::translate("Charts", "No stimulus has both measures.");
    out.push_back(c);
  }
  return out;
}

}  // namespace

// The reliability a design with n observers per stimulus would have (the decision study's
// rows), both coefficients over n on a logarithmic axis, with the targets and this study's
// k (the harmonic mean of its ratings per stimulus) marked on each curve.
Chart reliabilityByObservers(const RunResults& results) {
  // The legend's symbols are built from Unicode escapes outside the translated text, so
  // translators see only the words.
  Chart c;
  c.id = "reliability";
  c.title = QCoreApplication::translate("Charts", "Reliability by number of observers");
  c.xLabel = QCoreApplication::translate("Charts", "Observers per stimulus");
  c.yLabel = QCoreApplication::translate("Charts", "Reliability");
  c.kind = Chart::Kind::Curves;
  c.logX = true;
  c.groups = {
      QCoreApplication::translate("Charts", "%1 (relative)")
          .arg(QString::fromUtf8("E \u03c1\u00b2")),
      QCoreApplication::translate("Charts", "%1 (absolute)").arg(QString::fromUtf8("\u03a6"))};
  if (!results.agreement) {
    c.emptyReason = offReason(3, QT_TRANSLATE_NOOP("Charts", "Correspondence among Observers"));
    return c;
  }
  if (!results.agreement->reliability) {
    c.emptyReason = QCoreApplication::translate(
        "Charts",
        "The results file holds no reliability over every rating (an earlier engine wrote it).");
    return c;
  }
  const AgreementFigures::Reliability& r = *results.agreement->reliability;
  const double k = r.k;
  // Looks up a coefficient by name, giving kMissing when the results file lacks it.
  const auto icc = [&r](const char* name) {
    const auto at = r.icc.find(QString::fromLatin1(name));
    return at == r.icc.end() ? kMissing : at->second.value;
  };
  // The relative curve takes the consistency value at k and the absolute curve the agreement
  // value, in the same order as the groups.
  const double atK[2] = {icc("ICC(C,k)"), icc("ICC(A,k)")};
  for (int g = 0; g < 2; ++g) {
    // With no positive k (NaN included) or no value at k, nothing is inserted and k counts as
    // placed.
    bool kPlaced = !(k > 0) || std::isnan(atK[g]);
    auto place = [&](double n, double y, bool today) {
      if (std::isnan(y)) return;
      ChartPoint p;
      p.x = n;
      p.y = y;
      p.group = g;
      p.marked = today;
      p.tip = (today ? QCoreApplication::translate("Charts",
                                                   "%1 with %2 observers (this study's k): %3")
                     : QCoreApplication::translate("Charts", "%1 with %2 observers: %3"))
                  .arg(c.groups[g])
                  .arg(n, 0, 'g', 6)
                  .arg(y, 0, 'f', 4);
      c.points.push_back(p);
    };
    // This step expects the decision rows in ascending order of observers. The point for k goes
    // before the first row with at least k observers. With rows 1, 2, 5 and 10 and k = 3.6, the
    // points are 1, 2, 3.6 (marked), 5 and 10. With k = 5, no extra point is added; row 5's own
    // point is marked instead, through n == k.
    for (const AgreementFigures::Reliability::DecisionRow& row : r.decision) {
      const double n = double(row.observers);
      if (!kPlaced && k <= n) {
        if (k < n) place(k, atK[g], true);
        kPlaced = true;
      }
      const double y = g == 0 ? row.eRho2 : row.phi;
      place(n, y, n == k);
    }
    // A k above every row is appended last.
    if (!kPlaced) place(k, atK[g], true);
  }
  if (c.points.empty()) {
    c.emptyReason = QCoreApplication::translate(
        "Charts", "The run's variance components have no value (display 3's notes say why).");
    return c;
  }
  // Target lines are drawn at 0.7, 0.8 and 0.9, plus a vertical line at k when k is positive.
  for (const double target : {0.7, 0.8, 0.9})
    c.lines.push_back({true, target, QCoreApplication::translate("Charts", "target")});
  if (k > 0) c.lines.push_back({false, k, QCoreApplication::translate("Charts", "this study's k")});
  return c;
}

// Both conditions are needed, because a chart can lose all its points without getting a reason.
bool hasData(const Chart& chart) {
  return chart.emptyReason.isEmpty() && !chart.points.empty();
}

// Falls back to a generic sentence for a chart that is empty without a reason.
QString notDrawnReason(const Chart& chart) {
  return chart.emptyReason.isEmpty() ? QCoreApplication::translate("Charts", "Nothing to draw.")
                                     : chart.emptyReason;
}

// Trailing full stops are removed so each reason sits inside parentheses, for example "Scree plot
// (Display 13 (PCA Eigenvalues) is not switched on for this run)". Returns an empty string when
// every chart has data.
QString notDrawnLine(const std::vector<Chart>& charts) {
  QStringList parts;
  for (const Chart& c : charts) {
    if (hasData(c)) continue;
    QString why = notDrawnReason(c);
    while (why.endsWith('.')) why.chop(1);
    parts << c.title + " (" + why + ")";
  }
  return parts.isEmpty() ? QString()
                         : QCoreApplication::translate("Charts", "Not drawn: %1.")
                               .arg(parts.join(QStringLiteral("; ")));
}

// The charts come in a fixed order. Loadings and pairs may each add several charts, and the other
// builders add one each, even when that chart is empty.
std::vector<Chart> buildCharts(const RunResults& results) {
  std::vector<Chart> out;
  out.push_back(scree(results));
  for (auto& c : loadings(results)) out.push_back(std::move(c));
  out.push_back(means(results));
  out.push_back(scores(results));
  out.push_back(distribution(results));
  out.push_back(screening(results));
  for (auto& c : pairs(results)) out.push_back(std::move(c));
  out.push_back(reliabilityByObservers(results));
  return out;
}

}  // namespace tabrix
