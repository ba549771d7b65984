#include "report/ChartData.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <map>

namespace tabrix {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double num(const QJsonValue& v) {
  return v.isDouble() ? v.toDouble() : kNaN;
}

QJsonObject display(const QJsonObject& results, int n) {
  return results.value("displays").toObject().value(QString::number(n)).toObject();
}

QString offReason(int n, const char* name) {
  return QString("Display %1 (%2) is not switched on for this run.").arg(n).arg(name);
}

struct Conditions {
  QStringList names;
  std::vector<std::pair<long long, long long>> ranges;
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
  if (c.names.isEmpty()) c.names << "all stimuli";
  return c;
}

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
    p.tip = QString("Component %1: eigenvalue %2%3")
                .arg(p.x)
                .arg(p.y, 0, 'f', 4)
                .arg(kept ? " (kept)" : "");
    c.points.push_back(p);
  }
  if (c.points.empty()) c.emptyReason = "The run has no eigenvalues (too few complete stimuli).";
  double minEigen = num(results.value("run")
                            .toObject()
                            .value("principalComponents")
                            .toObject()
                            .value("minimumEigenvalue"));
  if (!std::isnan(minEigen)) c.lines.push_back({true, minEigen, "minimum eigenvalue"});
  return c;
}

std::vector<Chart> loadings(const QJsonObject& results) {
  std::vector<Chart> out;
  QJsonObject d = display(results, 14);
  QJsonArray observers = display(results, 13).value("observers").toArray();
  int kept = d.value("kept").toInt();
  Chart base;
  base.id = "loadings";
  base.title = "Component loadings";
  base.kind = Chart::Kind::Scatter;
  base.groups = {"observer"};
  if (d.isEmpty()) {
    base.emptyReason = offReason(14, "PCA Component loadings");
    return {base};
  }
  if (kept < 2) {
    base.emptyReason = "Only one component is kept; the loadings chart needs two.";
    return {base};
  }
  QJsonArray rows = d.value("loadings").toArray();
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
      p.label = i < observers.size() ? QString("O%1").arg(observers[i].toInteger())
                                     : QString("#%1").arg(i + 1);
      p.tip = QString("%1: %2, %3").arg(p.label).arg(p.x, 0, 'f', 4).arg(p.y, 0, 'f', 4);
      c.points.push_back(p);
    }
    c.lines.push_back({true, 0, ""});
    c.lines.push_back({false, 0, ""});
    out.push_back(c);
  }
  return out;
}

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
  for (int i = 0; i < rows.size() && i < stimuli.size(); ++i) {
    QJsonArray r = rows[i].toArray();
    QJsonValue s = stimuli[i];
    long long number = s.isObject() ? s.toObject().value("stimulus").toInteger() : s.toInteger();
    QString name = s.isObject() ? s.toObject().value("name").toString() : QString::number(number);
    ChartPoint p;
    p.x = num(r[0]);
    p.y = num(r[1]);
    if (std::isnan(p.x) || std::isnan(p.y)) continue;
    p.group = cond.of(number);
    p.label = name;
    p.tip = QString("%1 (%2): %3, %4")
                .arg(name, cond.names.value(p.group))
                .arg(p.x, 0, 'f', 3)
                .arg(p.y, 0, 'f', 3);
    c.points.push_back(p);
  }
  if (c.points.empty()) c.emptyReason = "No stimulus has scores.";
  return c;
}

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
  for (const auto& v : values) c.categories << QString::number(v.toDouble());
  std::vector<std::vector<double>> counts(cond.names.size(), std::vector<double>(values.size()));
  for (const auto& sv : d.value("stimuli").toArray()) {
    QJsonObject s = sv.toObject();
    int g = cond.of(s.value("stimulus").toInteger());
    QJsonArray cs = s.value("counts").toArray();
    for (int i = 0; i < cs.size() && i < values.size(); ++i) counts[g][i] += cs[i].toDouble();
  }
  for (int g = 0; g < cond.names.size(); ++g) {
    double total = 0;
    for (double n : counts[g]) total += n;
    if (total <= 0) continue;
    for (int i = 0; i < values.size(); ++i) {
      ChartPoint p;
      p.x = i;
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
  QJsonObject rules = results.value("run").toObject().value("removalRules").toObject();
  double minR = num(rules.value("minCorrelationWithGroup"));
  double maxRange = num(rules.value("maxRange"));
  if (!std::isnan(minR)) c.lines.push_back({true, minR, "removal: correlation below"});
  if (!std::isnan(maxRange)) c.lines.push_back({false, maxRange, "removal: range at most"});
  return c;
}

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
    byCondition[p.group].push_back(p);
  }
  for (auto& group : byCondition) {
    std::stable_sort(group.begin(), group.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.y < b.y; });
    for (auto& p : group) {
      p.x = double(c.points.size());
      c.categories << p.label;
      p.label.clear();
      c.points.push_back(p);
    }
  }
  if (c.points.empty()) c.emptyReason = "No stimulus has a mean.";
  return c;
}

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
  static const std::map<QString, QString> keys = {
      {"Mean", "mean"},        {"Median", "median"},    {"Mean Z", "meanZ"},
      {"Mean LSR", "meanLsr"}, {"Base Z", "baselineZ"}, {"Base LSR", "baselineLsr"}};
  static const QStringList order = {"Mean", "Median", "Mean Z", "Mean LSR", "Base Z", "Base LSR"};
  auto keyOf = [&](const QJsonValue& v) -> QString {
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
    c.title = QString("%1 against %2 (r = %3)")
                  .arg(c.yLabel, c.xLabel)
                  .arg(pr.value("r").toDouble(), 0, 'f', 4);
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

}  // namespace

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

}  // namespace tabrix
