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
  // A reference into the Analysis, not a copy, so a ConditionMeans must not outlive the Analysis
  // it was computed from.
  const Eigen::MatrixXd& means;  // conditions x measures
  // Left empty with fewer than three conditions; the text display then writes a note, and the JSON
  // display writes null.
  std::optional<Eigen::MatrixXd> correlations;
};

ConditionMeans computeConditionMeans(const Control& c, const Analysis& a) {
  ConditionMeans m{a.conditionMeans, std::nullopt};
  // The column correlations are taken across the conditions, so three conditions give three points
  // per pair of measures. Below that they are not computed at all.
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
  // Only the upper triangle, j > i, is visited, so each pair is listed once with the
  // lower-numbered measure first. That measure is plotted on the horizontal axis.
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

// The names come first, so a reader can label the rows and columns of the correlation matrix that
// follows.
void measureCorrelationsJson(JsonOut& out, const Control&, const Analysis& a, int) {
  measureNames(out, "measures");
  out.matrix("correlations", columnCorrelations(measureMatrix(a)));
}

void conditionMeansText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  const ConditionMeans m = computeConditionMeans(c, a);
  // Each row is built in the sink's line buffer and closed with endLine. The 11-character name
  // column and 8-character cells keep the header aligned with the rows below.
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

void conditionMeansJson(JsonOut& out, const Control& c, const Analysis& a, int) {
  const ConditionMeans m = computeConditionMeans(c, a);
  measureNames(out, "measures");
  out.matrix("conditionMeans", m.means);
  // The correlations key is written in both cases, as a matrix or as null, so readers can always
  // look it up.
  if (m.correlations)
    out.matrix("correlations", *m.correlations);
  else
    out.member("correlations", nullptr);
}

void measureScatterText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  const MeasureScatter s = computeScatter(c, a);
  // Each pair gets a blank line, a title naming the vertical measure (j) before the horizontal one
  // (i), and then the scattergram.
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

void measureScatterJson(JsonOut& out, const Control& c, const Analysis& a, int) {
  const MeasureScatter s = computeScatter(c, a);
  // The threshold is written beside the pairs so a reader can tell why they were chosen.
  out.member("threshold", c.threshold);
  out.array("pairs", [&] {
    for (const auto& pair : s.pairs)
      out.object([&] {
        // Named apart: a lambda may not capture a structured binding under every compiler
        // this is built with (the fuzzing build's clang).
        const auto x = pair.first;
        const auto y = pair.second;
        out.member("horizontal", kMeasureNames[x]);
        out.member("vertical", kMeasureNames[y]);
        out.member("r", s.correlations(x, y));
      });
  });
}

}  // namespace scorva::displays
