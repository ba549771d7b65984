/*
 * Turns a run's results JSON into charts and draws them with QPainter, for raster images and SVG.
 * Each builder reads one numbered display under "displays", and some settings under "run". It
 * turns the display's rows into ChartPoints grouped by condition or by kept/removed status. When
 * the display is off or yields nothing, it sets a reason string instead. buildCharts joins the
 * builders' output in a fixed order. drawChart fits the data ranges, lays out the title, legend
 * row, ticks and plot rectangle, then draws reference lines, points and legend; chartImage and
 * chartSvg wrap it for the two output formats.
 */
#include "report/Charts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <map>

namespace tabrix {

namespace {

// A NaN marks a missing value: builders skip points with a NaN coordinate, and a NaN low or high
// means the point has no interval.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Only JSON numbers count. Null, strings and missing keys give NaN, so "eigenvalue": null drops
// the point instead of plotting it at 0.
double num(const QJsonValue& v) {
  return v.isDouble() ? v.toDouble() : kNaN;
}

// A display is stored under its number as text, so 13 is read from "13". A missing display gives
// an empty object, which every builder takes as switched off.
QJsonObject display(const QJsonObject& results, int n) {
  return results.value("displays").toObject().value(QString::number(n)).toObject();
}

// For example, offReason(13, "PCA Eigenvalues") gives "Display 13 (PCA Eigenvalues) is not
// switched on for this run."
QString offReason(int n, const char* name) {
  return QString("Display %1 (%2) is not switched on for this run.").arg(n).arg(name);
}

// Names and inclusive stimulus ranges, in the same order. The index into names is the group index
// that picks the colour and the legend entry.
struct Conditions {
  QStringList names;
  std::vector<std::pair<long long, long long>> ranges;
  // Returns the first range that holds the stimulus, inclusive at both ends. With ranges (1,10)
  // and (11,20), stimulus 11 gives 1. A stimulus in no range gives 0, so it joins the first
  // condition.
  int of(long long stimulus) const {
    for (std::size_t i = 0; i < ranges.size(); ++i)
      if (stimulus >= ranges[i].first && stimulus <= ranges[i].second) return int(i);
    return 0;
  }
};

Conditions conditionsOf(const QJsonObject& results) {
  Conditions c;
  for (const auto& v : results.value("run").toObject().value("conditions").toArray()) {
    QJsonObject o = v.toObject();
    c.names << o.value("name").toString();
    c.ranges.emplace_back(o.value("from").toInteger(), o.value("to").toInteger());
  }
  // With no conditions, one name stands for all stimuli and ranges stays empty. So names is never
  // empty, of() returns 0 for every stimulus, and indexing by group is always in range.
  if (c.names.isEmpty()) c.names << "all stimuli";
  return c;
}

// A Line chart of the eigenvalues from display 13. Kept components are group 0 and ringed; the
// others are group 1.
Chart scree(const QJsonObject& results) {
  Chart c;
  c.id = "scree";
  c.title = "Scree plot";
  c.xLabel = "Component";
  c.yLabel = "Eigenvalue";
  c.kind = Chart::Kind::Line;
  c.groups = {"kept", "not kept"};
  QJsonObject d = display(results, 13);
  if (d.isEmpty()) {
    c.emptyReason = offReason(13, "PCA Eigenvalues");
    return c;
  }
  for (const auto& v : d.value("eigenvalues").toArray()) {
    QJsonObject e = v.toObject();
    ChartPoint p;
    p.x = e.value("component").toDouble();
    p.y = num(e.value("eigenvalue"));
    if (std::isnan(p.y)) continue;
    bool kept = e.value("kept").toBool();
    p.group = kept ? 0 : 1;
    p.marked = kept;
    // For example, kept component 3 with eigenvalue 1.23456 gives "Component 3: eigenvalue 1.2346
    // (kept)".
    p.tip = QString("Component %1: eigenvalue %2%3")
                .arg(p.x)
                .arg(p.y, 0, 'f', 4)
                .arg(kept ? " (kept)" : "");
    c.points.push_back(p);
  }
  // The reason is set, but the reference line is still added below; drawChart tests the reason
  // first, so the chart shows only the frame.
  if (c.points.empty()) c.emptyReason = "The run has no eigenvalues (too few complete stimuli).";
  double minEigen = num(results.value("run")
                            .toObject()
                            .value("principalComponents")
                            .toObject()
                            .value("minimumEigenvalue"));
  // The horizontal line is added only when run.principalComponents.minimumEigenvalue is a number.
  // fitRanges then widens the y range to include it.
  if (!std::isnan(minEigen)) c.lines.push_back({true, minEigen, "minimum eigenvalue"});
  return c;
}

// Builds one scatter per kept component after the first, each plotted against component 1. With
// kept = 3 this gives loadings-1-2 and loadings-1-3.
std::vector<Chart> loadings(const QJsonObject& results) {
  std::vector<Chart> out;
  QJsonObject d = display(results, 14);
  // Observer numbers come from display 13's observers array and are matched to loading rows by
  // index.
  QJsonArray observers = display(results, 13).value("observers").toArray();
  int kept = d.value("kept").toInt();
  Chart base;
  base.id = "loadings";
  base.title = "Component loadings";
  base.kind = Chart::Kind::Scatter;
  base.groups = {"observer"};
  // A switched-off display still yields one placeholder chart with its reason, so the list always
  // has a loadings entry.
  if (d.isEmpty()) {
    base.emptyReason = offReason(14, "PCA Component loadings");
    return {base};
  }
  // A missing "kept" reads as 0 and also ends here.
  if (kept < 2) {
    base.emptyReason = "Only one component is kept; the loadings chart needs two.";
    return {base};
  }
  QJsonArray rows = d.value("loadings").toArray();
  // Column 0 of a row is component 1 and column k is component k+1.
  for (int k = 1; k < kept; ++k) {
    Chart c = base;
    c.id = QString("loadings-1-%1").arg(k + 1);
    c.title = QString("Loadings: component 1 against component %1").arg(k + 1);
    c.xLabel = "Component 1";
    c.yLabel = QString("Component %1").arg(k + 1);
    for (int i = 0; i < rows.size(); ++i) {
      QJsonArray r = rows[i].toArray();
      ChartPoint p;
      p.x = num(r[0]);
      p.y = num(r[k]);
      if (std::isnan(p.x) || std::isnan(p.y)) continue;
      // The label is "O" plus the observer number when display 13 lists one for this row.
      // Otherwise it is "#" plus the 1-based row, e.g. "#4".
      p.label = i < observers.size() ? QString("O%1").arg(observers[i].toInteger())
                                     : QString("#%1").arg(i + 1);
      p.tip = QString("%1: %2, %3").arg(p.label).arg(p.x, 0, 'f', 4).arg(p.y, 0, 'f', 4);
      c.points.push_back(p);
    }
    // Two unlabelled lines through zero, one horizontal and one vertical, mark the origin and keep
    // 0 inside both ranges.
    c.lines.push_back({true, 0, ""});
    c.lines.push_back({false, 0, ""});
    out.push_back(c);
  }
  return out;
}

// A scatter of each stimulus's scores on components 1 and 2 from display 15, coloured by
// condition.
Chart scores(const QJsonObject& results) {
  Chart c;
  c.id = "scores";
  c.title = "Component scores of the stimuli";
  c.xLabel = "Component 1";
  c.yLabel = "Component 2";
  c.kind = Chart::Kind::Scatter;
  Conditions cond = conditionsOf(results);
  c.groups = cond.names;
  QJsonObject d = display(results, 15);
  if (d.isEmpty()) {
    c.emptyReason = offReason(15, "PCA Component scores");
    return c;
  }
  if (d.value("kept").toInt() < 2) {
    c.emptyReason = "Only one component is kept; the scores chart needs two.";
    return c;
  }
  QJsonArray stimuli = d.value("stimuli").toArray();
  QJsonArray rows = d.value("scores").toArray();
  // Stops at the shorter of the two arrays, so unmatched rows or stimuli are ignored.
  for (int i = 0; i < rows.size() && i < stimuli.size(); ++i) {
    QJsonArray r = rows[i].toArray();
    QJsonValue s = stimuli[i];
    // A stimulus entry is either an object with "stimulus" and "name", or a bare number. A bare
    // number is also used as the name, e.g. 7 gives "7".
    long long number = s.isObject() ? s.toObject().value("stimulus").toInteger() : s.toInteger();
    QString name = s.isObject() ? s.toObject().value("name").toString() : QString::number(number);
    ChartPoint p;
    p.x = num(r[0]);
    p.y = num(r[1]);
    if (std::isnan(p.x) || std::isnan(p.y)) continue;
    p.group = cond.of(number);
    p.label = name;
    // cond.names.value returns an empty string for an index out of range, so the tip reads e.g.
    // "S7 (): …" in that case.
    p.tip = QString("%1 (%2): %3, %4")
                .arg(name, cond.names.value(p.group))
                .arg(p.x, 0, 'f', 3)
                .arg(p.y, 0, 'f', 3);
    c.points.push_back(p);
  }
  if (c.points.empty()) c.emptyReason = "No stimulus has scores.";
  return c;
}

// A Bars chart with one category per rating value. Each condition gets one bar per value, showing
// that value's share of the condition's ratings in percent.
Chart distribution(const QJsonObject& results) {
  Chart c;
  c.id = "distribution";
  c.title = "Distribution of ratings per condition";
  c.xLabel = "Rating (output scale)";
  c.yLabel = "Share of the condition's ratings (%)";
  c.kind = Chart::Kind::Bars;
  Conditions cond = conditionsOf(results);
  c.groups = cond.names;
  QJsonObject d = display(results, 5);
  if (d.isEmpty()) {
    c.emptyReason = offReason(5, "Distribution of Ratings");
    return c;
  }
  QJsonArray values = d.value("values").toArray();
  // Category labels are the values as numbers, e.g. 3.5 gives "3.5" and 4.0 gives "4".
  for (const auto& v : values) c.categories << QString::number(v.toDouble());
  std::vector<std::vector<double>> counts(cond.names.size(), std::vector<double>(values.size()));
  for (const auto& sv : d.value("stimuli").toArray()) {
    QJsonObject s = sv.toObject();
    int g = cond.of(s.value("stimulus").toInteger());
    QJsonArray cs = s.value("counts").toArray();
    // Counts beyond the number of values are ignored; a shorter counts array leaves the remaining
    // values at zero.
    for (int i = 0; i < cs.size() && i < values.size(); ++i) counts[g][i] += cs[i].toDouble();
  }
  for (int g = 0; g < cond.names.size(); ++g) {
    double total = 0;
    for (double n : counts[g]) total += n;
    // A condition with no ratings gets no bars, but it keeps its legend entry and its bar place in
    // each slot.
    if (total <= 0) continue;
    for (int i = 0; i < values.size(); ++i) {
      ChartPoint p;
      p.x = i;
      // For example, counts 2, 6 and 2 (total 10) give bars of 20, 60 and 20 percent.
      p.y = 100.0 * counts[g][i] / total;
      p.group = g;
      p.tip = QString("%1, rating %2: %3 ratings (%4%)")
                  .arg(cond.names[g], c.categories[i])
                  .arg(counts[g][i])
                  .arg(p.y, 0, 'f', 1);
      c.points.push_back(p);
    }
  }
  if (c.points.empty()) c.emptyReason = "No ratings were analysed.";
  return c;
}

// A scatter of each observer's rating range against its correlation with the group, from display
// 19.
Chart screening(const QJsonObject& results) {
  Chart c;
  c.id = "screening";
  c.title = "Observer screening";
  c.xLabel = "Range of the observer's ratings";
  c.yLabel = "Correlation with the group";
  c.kind = Chart::Kind::Scatter;
  c.groups = {"kept", "removed"};
  QJsonObject d = display(results, 19);
  if (d.isEmpty()) {
    c.emptyReason = offReason(19, "Analysis by Observers");
    return c;
  }
  for (const auto& v : d.value("observers").toArray()) {
    QJsonObject o = v.toObject();
    ChartPoint p;
    p.x = num(o.value("range"));
    p.y = num(o.value("rGroup"));
    if (std::isnan(p.x) || std::isnan(p.y)) continue;
    QString reason = o.value("removed").toString();
    // An observer counts as kept only when "removed" is JSON null. Any other value puts it in
    // group 1, ringed, with that value's text as the reason.
    bool removed = !o.value("removed").isNull();
    p.group = removed ? 1 : 0;
    p.marked = removed;
    p.label = QString("O%1").arg(o.value("observer").toInteger());
    p.tip = QString("%1: range %2, r %3%4")
                .arg(p.label)
                .arg(p.x)
                .arg(p.y, 0, 'f', 4)
                .arg(removed ? "; removed: " + reason : QString());
    c.points.push_back(p);
  }
  if (c.points.empty())
    c.emptyReason = "No observer has both a range and a correlation with the group.";
  // Reference lines come from run.removalRules. A minimum correlation becomes a horizontal line
  // and a maximum range a vertical one; each is added only when it is a number.
  QJsonObject rules = results.value("run").toObject().value("removalRules").toObject();
  double minR = num(rules.value("minCorrelationWithGroup"));
  double maxRange = num(rules.value("maxRange"));
  if (!std::isnan(minR)) c.lines.push_back({true, minR, "removal: correlation below"});
  if (!std::isnan(maxRange)) c.lines.push_back({false, maxRange, "removal: range at most"});
  return c;
}

// An Intervals chart with one dot per stimulus and a 95% interval for its mean. Stimuli are laid
// out condition by condition and sorted by mean within each.
Chart means(const QJsonObject& results) {
  Chart c;
  c.id = "means";
  c.title = "Stimulus means with 95% intervals";
  c.xLabel = "Stimulus (by condition, sorted by mean)";
  c.yLabel = "Mean rating";
  c.kind = Chart::Kind::Intervals;
  Conditions cond = conditionsOf(results);
  c.groups = cond.names;
  QJsonObject d = display(results, 4);
  if (d.isEmpty()) {
    c.emptyReason = offReason(4, "Analysis by Stimuli");
    return c;
  }
  std::vector<std::vector<ChartPoint>> byCondition(cond.names.size());
  for (const auto& v : d.value("stimuli").toArray()) {
    QJsonObject s = v.toObject();
    ChartPoint p;
    p.y = num(s.value("mean"));
    if (std::isnan(p.y)) continue;
    long long n = s.value("n").toInteger();
    double sd = num(s.value("sd"));
    // An interval needs n of at least 2 and a numeric sd; half = tQuantile975(n-1) * sd / sqrt(n).
    // For example, n = 4, sd = 2 and mean 5 give half = tQuantile975(3), an interval of 5 ± 3.182.
    if (n >= 2 && !std::isnan(sd)) {
      double half = tQuantile975(int(n - 1)) * sd / std::sqrt(double(n));
      p.low = p.y - half;
      p.high = p.y + half;
    }
    p.group = cond.of(s.value("stimulus").toInteger());
    p.label = s.value("name").toString();
    p.tip = std::isnan(p.low)
                ? QString("%1: mean %2 (n %3)").arg(p.label).arg(p.y, 0, 'f', 3).arg(n)
                : QString("%1: mean %2, 95% interval [%3, %4] (n %5)")
                      .arg(p.label)
                      .arg(p.y, 0, 'f', 3)
                      .arg(p.low, 0, 'f', 3)
                      .arg(p.high, 0, 'f', 3)
                      .arg(n);
    // This index is always valid, because of() returns an index below the number of names.
    byCondition[p.group].push_back(p);
  }
  for (auto& group : byCondition) {
    // Sorts by mean, ascending. The sort is stable, so stimuli with equal means keep their input
    // order.
    std::stable_sort(group.begin(), group.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.y < b.y; });
    for (auto& p : group) {
      // x is the running count over all conditions, so condition 0's stimuli take 0..k-1 and the
      // next condition continues from k.
      p.x = double(c.points.size());
      c.categories << p.label;
      // The name moves into categories and is drawn as an axis label. Clearing it from the point
      // stops drawDot from also writing it beside the dot.
      p.label.clear();
      c.points.push_back(p);
    }
  }
  if (c.points.empty()) c.emptyReason = "No stimulus has a mean.";
  return c;
}

// Builds one scatter per pair listed in display 8. Each point's two coordinates are stimulus
// measures read from display 4.
std::vector<Chart> pairs(const QJsonObject& results) {
  QJsonObject d8 = display(results, 8);
  QJsonObject d4 = display(results, 4);
  Chart base;
  base.id = "pairs";
  base.title = "Pairs of measures";
  base.kind = Chart::Kind::Scatter;
  Conditions cond = conditionsOf(results);
  base.groups = cond.names;
  if (d8.isEmpty()) {
    base.emptyReason = offReason(8, "Scattergrams");
    return {base};
  }
  QJsonArray list = d8.value("pairs").toArray();
  if (list.isEmpty()) {
    base.emptyReason = QString("No pair of measures correlates below the scattergram threshold %1.")
                           .arg(d8.value("threshold").toDouble());
    return {base};
  }
  if (d4.isEmpty()) {
    base.emptyReason =
        "The pairs' values are the stimulus measures of display 4 (Analysis by "
        "Stimuli), which is not switched on for this run.";
    return {base};
  }
  // Maps a measure's display name to the field that holds it in display 4's stimulus objects.
  static const std::map<QString, QString> keys = {
      {"Mean", "mean"},        {"Median", "median"},    {"Mean Z", "meanZ"},
      {"Mean LSR", "meanLsr"}, {"Base Z", "baselineZ"}, {"Base LSR", "baselineLsr"}};
  static const QStringList order = {"Mean", "Median", "Mean Z", "Mean LSR", "Base Z", "Base LSR"};
  auto keyOf = [&](const QJsonValue& v) -> QString {
    // A measure is given either as a name or as a 1-based index into order, so 3 gives "Mean Z"
    // and then "meanZ". An unknown name or an index out of range gives an empty string.
    QString name = v.isString() ? v.toString() : order.value(v.toInt() - 1);
    auto it = keys.find(name);
    return it == keys.end() ? QString() : it->second;
  };
  auto nameOf = [&](const QJsonValue& v) {
    return v.isString() ? v.toString() : order.value(v.toInt() - 1);
  };
  std::vector<Chart> out;
  for (int i = 0; i < list.size(); ++i) {
    QJsonObject pr = list[i].toObject();
    Chart c = base;
    QString h = keyOf(pr.value("horizontal")), v = keyOf(pr.value("vertical"));
    c.xLabel = nameOf(pr.value("horizontal"));
    c.yLabel = nameOf(pr.value("vertical"));
    c.id = QString("pair-%1").arg(i + 1);
    // The vertical measure comes first in the title, e.g. "Median against Mean (r = 0.9123)".
    c.title = QString("%1 against %2 (r = %3)")
                  .arg(c.yLabel, c.xLabel)
                  .arg(pr.value("r").toDouble(), 0, 'f', 4);
    // A pair with an unknown measure is still listed with its reason. This keeps each chart's
    // pair-N id aligned with its place in the list.
    if (h.isEmpty() || v.isEmpty()) {
      c.emptyReason = "The pair names a measure this Tabrix does not know.";
      out.push_back(c);
      continue;
    }
    for (const auto& sv : d4.value("stimuli").toArray()) {
      QJsonObject s = sv.toObject();
      ChartPoint p;
      p.x = num(s.value(h));
      p.y = num(s.value(v));
      if (std::isnan(p.x) || std::isnan(p.y)) continue;
      p.group = cond.of(s.value("stimulus").toInteger());
      p.tip = QString("%1: %2, %3").arg(s.value("name").toString()).arg(p.x).arg(p.y);
      c.points.push_back(p);
    }
    if (c.points.empty()) c.emptyReason = "No stimulus has both measures.";
    out.push_back(c);
  }
  return out;
}

// Tick step: 1, 2 or 5 times a power of ten, about five ticks over SPAN.
double niceStep(double span) {
  if (!(span > 0)) return 1;
  double raw = span / 5;
  // For example, span 37 gives raw 7.4, mag 1, f 7.4 and a step of 5. Span 0.8 gives raw 0.16, mag
  // 0.1, f 1.6 and a step of 0.2.
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double f = raw / mag;
  return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * mag;
}

QColor colour(int i) {
  static const QColor palette[] = {
      QColor(31, 119, 180),  QColor(214, 39, 40), QColor(44, 160, 44),   QColor(255, 127, 14),
      QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194), QColor(127, 127, 127)};
  // The eight colours repeat; the second modulo makes negative indices wrap, so -1 gives the last
  // colour.
  return palette[((i % 8) + 8) % 8];
}

QString tickText(double v, double step) {
  // Decimals follow the step: 0.2 gives 1, 0.05 gives 2, and anything above 6 is capped at 6. A
  // value within a billionth of a step of zero prints as 0, so float drift never shows "-0.0".
  int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
  return QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'f', std::min(decimals, 6));
}

}  // namespace

// df below 1 gives NaN, and df from 1 to 30 reads table[df - 1]. Above 30 the value comes from a
// series in 1/df around z.
double tQuantile975(int df) {
  static const double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                 2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                 2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                 2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
  if (df < 1) return kNaN;
  if (df <= 30) return table[df - 1];
  // Cornish-Fisher expansion around the normal quantile; within 1e-4 beyond 30.
  const double z = 1.959963984540054, d = df;
  return z + (z * z * z + z) / (4 * d) +
         (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * d * d) +
         (3 * std::pow(z, 7) + 19 * std::pow(z, 5) + 17 * z * z * z - 15 * z) / (384 * d * d * d);
}

// The fixed chart order. loadings and pairs may add several charts each, or one placeholder.
std::vector<Chart> buildCharts(const QJsonObject& results) {
  std::vector<Chart> out;
  out.push_back(scree(results));
  for (auto& c : loadings(results)) out.push_back(std::move(c));
  out.push_back(means(results));
  out.push_back(scores(results));
  out.push_back(distribution(results));
  out.push_back(screening(results));
  for (auto& c : pairs(results)) out.push_back(std::move(c));
  return out;
}

namespace {

// The plot's rectangle and the data ranges it shows, with the mapping from data to drawing.
struct PlotArea {
  QRectF rect;
  // The start values let the first point replace both bounds. X maps xMin to the left edge; Y maps
  // yMin to the bottom, because screen y grows downward.
  double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
  double X(double x) const { return rect.left() + (x - xMin) / (xMax - xMin) * rect.width(); }
  double Y(double y) const { return rect.bottom() - (y - yMin) / (yMax - yMin) * rect.height(); }
};

// Below the plot: the category labels (rotated when there are many) or the x ticks.
struct CategoryLabels {
  double height = 0;
  bool rotate = false;
};

bool isCategorical(const Chart& chart) {
  return chart.kind == Chart::Kind::Bars || chart.kind == Chart::Kind::Intervals;
}

// Draws the title centred at the top of AREA and returns its rectangle.
QRectF drawTitle(QPainter& painter, const QRectF& area, const Chart& chart, const QFont& font) {
  // The title font is a larger, bold copy of the base font. The base font is set back afterwards
  // for the callers that follow.
  QFont titleFont = font;
  titleFont.setPixelSize(15);
  titleFont.setBold(true);
  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  QRectF titleRect(area.left(), area.top() + 4, area.width(),
                   QFontMetricsF(titleFont).height() + 4);
  painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter, chart.title);
  painter.setFont(font);
  return titleRect;
}

// A dashed frame under the title with the reason there is nothing to draw.
void drawEmptyFrame(QPainter& painter, const QRectF& area, const QRectF& titleRect,
                    const Chart& chart) {
  painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
  // The frame is inset 20 from the sides and bottom and starts 12 below the title's height.
  QRectF frame = area.adjusted(20, titleRect.height() + 12, -20, -20);
  painter.drawRect(frame);
  painter.setPen(QColor(80, 80, 80));
  painter.drawText(frame.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   chart.emptyReason.isEmpty() ? QString("Nothing to draw.") : chart.emptyReason);
}

// The ranges of the points, their intervals and the reference lines, padded; categories
// take one unit each.
void fitRanges(PlotArea& plot, const Chart& chart) {
  for (const auto& p : chart.points) {
    plot.xMin = std::min(plot.xMin, p.x);
    plot.xMax = std::max(plot.xMax, p.x);
    plot.yMin = std::min(plot.yMin, std::isnan(p.low) ? p.y : std::min(p.y, p.low));
    plot.yMax = std::max(plot.yMax, std::isnan(p.high) ? p.y : std::max(p.y, p.high));
  }
  for (const auto& l : chart.lines) {
    if (l.horizontal) {
      plot.yMin = std::min(plot.yMin, l.at);
      plot.yMax = std::max(plot.yMax, l.at);
    } else {
      plot.xMin = std::min(plot.xMin, l.at);
      plot.xMax = std::max(plot.xMax, l.at);
    }
  }
  // Bars always start at zero.
  if (chart.kind == Chart::Kind::Bars) plot.yMin = 0;
  if (isCategorical(chart)) {
    // Category i is centred at x = i with half a unit of margin each side. For 5 categories the
    // axis runs from -0.5 to 4.5.
    plot.xMin = -0.5;
    plot.xMax = std::max<double>(chart.categories.size(), 1) - 0.5;
  } else {
    double pad = (plot.xMax - plot.xMin) * 0.06;
    // A zero span gets a fixed pad instead of 6%. All y equal to 2 gives pad max(0.2, 0.5) = 0.5,
    // so the axis runs from 1.5 to 2.5.
    if (pad <= 0) pad = std::max(std::abs(plot.xMax) * 0.1, 0.5);
    plot.xMin -= pad;
    plot.xMax += pad;
  }
  double pad = (plot.yMax - plot.yMin) * 0.06;
  if (pad <= 0) pad = std::max(std::abs(plot.yMax) * 0.1, 0.5);
  // yMin is always 0 for Bars here, so their axis gets no padding below and the bars stand on the
  // frame's bottom.
  if (chart.kind != Chart::Kind::Bars || plot.yMin != 0) plot.yMin -= pad;
  plot.yMax += pad;
}

// Category labels stand rotated below the axis when there are many.
CategoryLabels categoryLabelsFor(const QRectF& area, const Chart& chart, const QFontMetricsF& fm) {
  CategoryLabels labels{fm.height() + 4, false};
  if (!isCategorical(chart)) return labels;
  double widest = 0;
  for (const auto& s : chart.categories) widest = std::max(widest, fm.horizontalAdvance(s));
  // Each category gets an equal share of the width, less 90 for the tick column and margin. Width
  // 600 with 51 categories gives 10 px each, so a 40 px label rotates and the label band is
  // min(40, 90) + 6 = 46 high.
  double slot = (area.width() - 90) / std::max<double>(chart.categories.size(), 1);
  if (widest + 4 > slot) {
    labels.rotate = true;
    labels.height = std::min(widest, 90.0) + 6;
  }
  return labels;
}

// The plot's rectangle: left of it the y ticks, above it the title and the legend's row,
// below it the x labels and the axis title.
QRectF plotRect(const QRectF& area, const QRectF& titleRect, const Chart& chart,
                const CategoryLabels& labels, const QFontMetricsF& fm) {
  // The legend stands in a row of its own under the title, clear of the points.
  const double legendHeight = chart.groups.size() > 1 ? fm.height() + 6 : 0;
  // The plot keeps 64 on the left for y tick text and 16 on the right. Its height loses the title,
  // the legend row, the x labels, the axis title line and fixed margins; a small area can leave it
  // under 40, and drawChart checks that.
  return QRectF(
      area.left() + 64, titleRect.bottom() + 8 + legendHeight, area.width() - 64 - 16,
      area.height() - titleRect.height() - 16 - legendHeight - labels.height - fm.height() - 18);
}

void drawYTicks(QPainter& painter, const QRectF& area, const PlotArea& plot,
                const QFontMetricsF& fm) {
  double yStep = niceStep(plot.yMax - plot.yMin);
  painter.setPen(QColor(60, 60, 60));
  // Ticks start at the first multiple of the step at or above yMin. The tolerance keeps the last
  // tick when summed steps overshoot yMax slightly. For example, y from -0.3 to 5.3 gives a step
  // of 1 and ticks 0 to 5.
  for (double t = std::ceil(plot.yMin / yStep) * yStep; t <= plot.yMax + yStep * 1e-9; t += yStep) {
    painter.setPen(QColor(230, 230, 230));
    painter.drawLine(QPointF(plot.rect.left(), plot.Y(t)), QPointF(plot.rect.right(), plot.Y(t)));
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRectF(area.left(), plot.Y(t) - fm.height() / 2, 58, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, tickText(t, yStep));
  }
}

void drawCategoryLabels(QPainter& painter, const Chart& chart, const PlotArea& plot,
                        const CategoryLabels& labels, const QFontMetricsF& fm) {
  int n = chart.categories.size();
  // Rotated labels are thinned so each gets at least a line height plus 2. For example, 200
  // categories, a 14 px line and a 500 px plot give every ceil(200 × 16 / 500) = 7th label.
  int every =
      labels.rotate ? std::max(1, int(std::ceil(n * (fm.height() + 2) / plot.rect.width()))) : 1;
  for (int i = 0; i < n; i += every) {
    double x = plot.X(i);
    if (labels.rotate) {
      painter.save();
      // After the -90 rotation the text runs upward, right-aligned so each label ends just below
      // the axis under its category.
      painter.translate(x + fm.ascent() / 2 - 2, plot.rect.bottom() + 4);
      painter.rotate(-90);
      painter.drawText(QRectF(-labels.height + 6, -fm.ascent(), labels.height - 6, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter,
                       fm.elidedText(chart.categories[i], Qt::ElideRight, labels.height - 6));
      painter.restore();
    } else {
      painter.drawText(QRectF(x - 40, plot.rect.bottom() + 3, 80, fm.height()), Qt::AlignCenter,
                       chart.categories[i]);
    }
  }
}

void drawXTicks(QPainter& painter, const Chart& chart, const PlotArea& plot,
                const QFontMetricsF& fm) {
  double xStep = niceStep(plot.xMax - plot.xMin);
  // A Line chart never steps below 1, so component numbers are not ticked at fractions.
  if (chart.kind == Chart::Kind::Line) xStep = std::max(1.0, xStep);
  for (double t = std::ceil(plot.xMin / xStep) * xStep; t <= plot.xMax + xStep * 1e-9; t += xStep) {
    painter.setPen(QColor(230, 230, 230));
    painter.drawLine(QPointF(plot.X(t), plot.rect.top()), QPointF(plot.X(t), plot.rect.bottom()));
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRectF(plot.X(t) - 40, plot.rect.bottom() + 3, 80, fm.height()),
                     Qt::AlignCenter, tickText(t, xStep));
  }
}

// The plot's frame and the two axis titles.
void drawAxes(QPainter& painter, const QRectF& area, const Chart& chart, const QRectF& plot,
              const QFontMetricsF& fm) {
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(plot);
  painter.drawText(QRectF(plot.left(), area.bottom() - fm.height() - 4, plot.width(), fm.height()),
                   Qt::AlignCenter, chart.xLabel);
  painter.save();
  painter.translate(area.left() + 2, plot.center().y());
  painter.rotate(-90);
  // The y label is centred along the plot's height. It is drawn rotated at the area's left edge,
  // left of the tick text.
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), fm.height()), Qt::AlignCenter,
                   chart.yLabel);
  painter.restore();
}

void drawReferenceLines(QPainter& painter, const Chart& chart, const PlotArea& plot,
                        const QFontMetricsF& fm) {
  for (const auto& l : chart.lines) {
    painter.setPen(QPen(QColor(120, 120, 120), 1.2, Qt::DashLine));
    if (l.horizontal) {
      painter.drawLine(QPointF(plot.rect.left(), plot.Y(l.at)),
                       QPointF(plot.rect.right(), plot.Y(l.at)));
      // A horizontal line's label sits just above it at the left end. A vertical line's label sits
      // just right of it at the top.
      if (!l.label.isEmpty())
        painter.drawText(QPointF(plot.rect.left() + 4, plot.Y(l.at) - 3), l.label);
    } else {
      painter.drawLine(QPointF(plot.X(l.at), plot.rect.top()),
                       QPointF(plot.X(l.at), plot.rect.bottom()));
      if (!l.label.isEmpty())
        painter.drawText(QPointF(plot.X(l.at) + 4, plot.rect.top() + fm.ascent() + 2), l.label);
    }
  }
}

// A Line chart's line through its points, in their order.
void drawLinePath(QPainter& painter, const Chart& chart, const PlotArea& plot) {
  QPainterPath path;
  // Points are joined in the order the builder gave them, not sorted by x.
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    QPointF q(plot.X(chart.points[i].x), plot.Y(chart.points[i].y));
    if (i == 0)
      path.moveTo(q);
    else
      path.lineTo(q);
  }
  painter.setPen(QPen(QColor(90, 90, 90), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

// A bar in its group's place within the category's slot; returns the bar's centre.
QPointF drawBar(QPainter& painter, const Chart& chart, const PlotArea& plot, const ChartPoint& p) {
  const int groups = std::max<int>(chart.groups.size(), 1);
  // Each category's slot is 80% of its width, split evenly among the groups. With width 400, 4
  // categories and 2 groups, the slot is 80 and each bar 40; group 1 starts at X(i).
  double slot = plot.rect.width() / std::max<double>(chart.categories.size(), 1) * 0.8;
  double w = slot / groups;
  double left = plot.X(p.x) - slot / 2 + w * p.group;
  // The bar runs from the value down to Y(0), the plot's bottom for Bars.
  QRectF bar(left, plot.Y(p.y), w, plot.Y(0) - plot.Y(p.y));
  painter.fillRect(bar, colour(p.group));
  return bar.center();
}

// A dot (ringed when marked) with its interval's whiskers on an Intervals chart and its
// label when SHOWLABEL; returns its place.
QPointF drawDot(QPainter& painter, const Chart& chart, const PlotArea& plot, const ChartPoint& p,
                bool showLabel) {
  QColor c = colour(p.group);
  QPointF q(plot.X(p.x), plot.Y(p.y));
  if (chart.kind == Chart::Kind::Intervals && !std::isnan(p.low)) {
    painter.setPen(QPen(c, 1.2));
    // The whisker caps are at most 4 px either side, and narrower when a category is less than 12
    // px wide.
    double cap =
        std::min(4.0, plot.rect.width() / std::max<double>(chart.categories.size(), 1) / 3);
    painter.drawLine(QPointF(q.x(), plot.Y(p.low)), QPointF(q.x(), plot.Y(p.high)));
    painter.drawLine(QPointF(q.x() - cap, plot.Y(p.low)), QPointF(q.x() + cap, plot.Y(p.low)));
    painter.drawLine(QPointF(q.x() - cap, plot.Y(p.high)), QPointF(q.x() + cap, plot.Y(p.high)));
  }
  painter.setPen(QPen(c.darker(130), 1));
  painter.setBrush(c);
  painter.drawEllipse(q, 3.5, 3.5);
  if (p.marked) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.3));
    painter.drawEllipse(q, 7, 7);
  }
  if (showLabel && !p.label.isEmpty()) {
    painter.setPen(QColor(40, 40, 40));
    // The label starts 6 px right of the dot and 5 px above its centre.
    painter.drawText(q + QPointF(6, -5), p.label);
  }
  return q;
}

// Legend: the groups side by side, right-aligned above the plot.
void drawLegend(QPainter& painter, const Chart& chart, const QRectF& plot, const QRectF& titleRect,
                const QFontMetricsF& fm) {
  double width = 0;
  // Each entry takes its text width plus 30, for the swatch, the gaps and the spacing. The row is
  // right-aligned but never starts left of the plot.
  for (const auto& g : chart.groups) width += fm.horizontalAdvance(g) + 30;
  double x = std::max(plot.left(), plot.right() - width);
  const double y = titleRect.bottom() + 4;
  for (int g = 0; g < chart.groups.size(); ++g) {
    painter.fillRect(QRectF(x, y + 3, 10, fm.height() - 6), colour(g));
    painter.setPen(Qt::black);
    const double w = fm.horizontalAdvance(chart.groups[g]);
    painter.drawText(QRectF(x + 14, y, w + 4, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     chart.groups[g]);
    x += w + 30;
  }
}

}  // namespace

void drawChart(QPainter& painter, const QRectF& area, const Chart& chart,
               std::vector<QPointF>* positions) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);
  // Sizes in the drawing's own units, not points: a chart drawn scaled onto a page of
  // another resolution (the PDF) keeps its proportions.
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  painter.setFont(font);
  QFontMetricsF fm(font, painter.device());
  const QRectF titleRect = drawTitle(painter, area, chart, font);
  // Positions start far outside any area, so a chart that ends early leaves them there.
  if (positions) positions->assign(chart.points.size(), QPointF(-1e9, -1e9));

  // A chart with a reason or with no points shows only the title and the dashed frame.
  if (!chart.emptyReason.isEmpty() || chart.points.empty()) {
    drawEmptyFrame(painter, area, titleRect, chart);
    painter.restore();
    return;
  }

  PlotArea plot;
  fitRanges(plot, chart);
  const CategoryLabels labels = categoryLabelsFor(area, chart, fm);
  plot.rect = plotRect(area, titleRect, chart, labels, fm);
  // When the area is too small for a plot, only the title is drawn.
  if (plot.rect.width() < 40 || plot.rect.height() < 40) {
    painter.restore();
    return;
  }

  drawYTicks(painter, area, plot, fm);
  if (isCategorical(chart))
    drawCategoryLabels(painter, chart, plot, labels, fm);
  else
    drawXTicks(painter, chart, plot, fm);
  drawAxes(painter, area, chart, plot.rect, fm);

  // The clip is 6 px wider than the plot on each side, so dots and rings on the frame are not cut.
  // Ticks, labels and the legend lie outside it and are drawn unclipped.
  painter.setClipRect(plot.rect.adjusted(-6, -6, 6, 6));
  drawReferenceLines(painter, chart, plot, fm);
  if (chart.kind == Chart::Kind::Line) drawLinePath(painter, chart, plot);
  // Point labels are written only when there are at most 60 points.
  const bool showLabels = chart.points.size() <= 60;
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    const ChartPoint& p = chart.points[i];
    const QPointF q = chart.kind == Chart::Kind::Bars
                          ? drawBar(painter, chart, plot, p)
                          : drawDot(painter, chart, plot, p, showLabels);
    if (positions) (*positions)[i] = q;
  }
  painter.setClipping(false);

  // The legend lies above the plot, so it is drawn after clipping is turned off. It appears only
  // when there is more than one group.
  if (chart.groups.size() > 1) drawLegend(painter, chart, plot.rect, titleRect, fm);
  painter.restore();
}

QImage chartImage(const Chart& chart, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // The image is filled white so pixels outside the area are white, not undefined.
  image.fill(Qt::white);
  QPainter painter(&image);
  drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), chart);
  painter.end();
  return image;
}

QByteArray chartSvg(const Chart& chart, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  // With the view box equal to the size, one drawing unit is one SVG pixel.
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(chart.title);
  svg.setResolution(96);
  QPainter painter(&svg);
  drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), chart);
  // end() finishes the SVG document into bytes before they are returned.
  painter.end();
  return bytes;
}

}  // namespace tabrix
