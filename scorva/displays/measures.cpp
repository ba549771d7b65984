// SPDX-License-Identifier: GPL-3.0-or-later
// Displays 6, 7 and 8: the six stimulus measures against each other, over the stimuli (6),
// as condition means (7), and as scattergrams of the pairs that correlate below the
// threshold (8).
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"
#include "report.hpp"

namespace scorva::displays {

namespace {

// Display 7: the condition means and, with three conditions or more, their correlations.
struct ConditionMeans {
  const Eigen::MatrixXd& means;  // conditions x measures
  std::optional<Eigen::MatrixXd> correlations;
};

ConditionMeans computeConditionMeans(const Control& c, const Analysis& a) {
  ConditionMeans m{a.conditionMeans, std::nullopt};
  if (c.conditions.size() >= 3) m.correlations = columnCorrelations(a.conditionMeans);
  return m;
}

// Display 8: the measures, their correlations and the pairs to plot (x before y).
struct MeasureScatter {
  Eigen::MatrixXd measures, correlations;
  std::vector<std::pair<int, int>> pairs;
};

MeasureScatter computeScatter(const Control& c, const Analysis& a) {
  MeasureScatter s;
  s.measures = measureMatrix(a);
  s.correlations = columnCorrelations(s.measures);
  const Eigen::MatrixXd& r = s.correlations;
  for (int i = 0; i < MeasureCount; ++i)
    for (int j = i + 1; j < MeasureCount; ++j)
      if (std::isfinite(r(i, j)) && r(i, j) < c.threshold) s.pairs.emplace_back(i, j);
  return s;
}

}  // namespace

void measureCorrelationsText(Sink& out, const Control&, const Analysis& a, int number) {
  heading(out, number);
  out.line("Correlations across the " + std::to_string(a.stimuli.size()) +
           " analysed stimuli (pairs of computed values)");
  correlationTable(out, columnCorrelations(measureMatrix(a)));
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

void measureCorrelationsJson(JsonEntry& out, const Control&, const Analysis& a, int) {
  out.member("measures", measureNames());
  out.member("correlations", matrix(columnCorrelations(measureMatrix(a))));
}

void conditionMeansText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  const ConditionMeans m = computeConditionMeans(c, a);
  std::string& h = out.buf();
  padRight(h, "Condition ", 11);
  for (int k = 0; k < MeasureCount; ++k) appendCell(h, kMeasureNames[k], 8);
  out.endLine();
  for (std::size_t k = 0; k < c.conditions.size(); ++k) {
    std::string& b = out.buf();
    padRight(b, c.conditions[k].name, 11);
    for (int j = 0; j < MeasureCount; ++j)
      appendFixedCell(b, m.means(static_cast<Eigen::Index>(k), j), 3, 8);
    out.endLine();
  }
  out.line();
  if (!m.correlations) {
    out.line("Note: correlations across conditions need 3 or more conditions; there " +
             std::string(c.conditions.size() == 1 ? "is 1." : "are 2."));
    return;
  }
  out.line("Correlations across the " + std::to_string(c.conditions.size()) + " conditions");
  correlationTable(out, *m.correlations);
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

void conditionMeansJson(JsonEntry& out, const Control& c, const Analysis& a, int) {
  const ConditionMeans m = computeConditionMeans(c, a);
  out.member("measures", measureNames());
  out.member("conditionMeans", matrix(m.means));
  out.member("correlations", m.correlations ? matrix(*m.correlations) : Json(nullptr));
}

void measureScatterText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  const MeasureScatter s = computeScatter(c, a);
  for (auto [i, j] : s.pairs) {
    out.line();
    out.line(std::string(kMeasureNames[j]) + " against " + kMeasureNames[i] +
             " (r = " + fixed(s.correlations(i, j), 4) + ")");
    out.buf() += scattergram(column(s.measures, i), column(s.measures, j), kMeasureNames[i],
                             kMeasureNames[j]);
  }
  if (s.pairs.empty())
    out.line("No pair of measures correlates below the threshold " + trimNumber(c.threshold) + ".");
}

void measureScatterJson(JsonEntry& out, const Control& c, const Analysis& a, int) {
  const MeasureScatter s = computeScatter(c, a);
  Json pairs = Json::array();
  for (auto [x, y] : s.pairs)
    pairs.push_back({{"horizontal", kMeasureNames[x]},
                     {"vertical", kMeasureNames[y]},
                     {"r", number(s.correlations(x, y))}});
  out.member("threshold", number(c.threshold));
  out.member("pairs", pairs);
}

}  // namespace scorva::displays
