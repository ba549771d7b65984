// SPDX-License-Identifier: GPL-3.0-or-later
// Displays 9 to 12: z-scores (9), least squares ratings (10) and the two minus each
// observer's baseline mean (11, 12), kept stimuli by kept observers with the stimulus
// means closing each row.
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"

#include <cmath>

namespace scorva::displays {

namespace {

struct AdjustedRatings {
  const Analysis& a;
  bool lsr, baseline;
  const std::vector<double>& offset;  // per kept observer, for the baseline forms
  AdjustedRatings(const Analysis& an, int number)
      : a(an),
        lsr(number == 10 || number == 12),
        baseline(number == 11 || number == 12),
        offset(lsr ? an.baselineLsr : an.baselineZ) {}
  Eigen::Index rows() const { return a.kept.rows(); }
  Eigen::Index cols() const { return a.kept.cols(); }
  double value(Eigen::Index i, Eigen::Index j) const {
    const double v = lsr ? a.lsr(i, j) : a.z(i, j);
    return baseline ? v - offset[static_cast<std::size_t>(j)] : v;
  }
  double mean(std::size_t i) const {
    const StimulusStats& st = a.stimuli[i];
    return baseline ? (lsr ? st.baselineLsr : st.baselineZ) : (lsr ? st.meanLsr : st.meanZ);
  }
  // Rows first .. first + count - 1 of column j (the stimulus means as column `cols()`):
  // value(i, j) down the column, with the observer's figures taken once.
  void column(Eigen::Index j, int first, int count, double* to) const {
    if (j == cols()) {
      for (int r = 0; r < count; ++r) to[r] = mean(static_cast<std::size_t>(first + r));
      return;
    }
    const double* x = a.kept.col(j).data() + first;
    // The writers take the columns in turn: the next one's runs are asked for ahead.
    if (j + 1 < cols()) prefetchRun(a.kept.col(j + 1).data() + first, count);
    const auto o = static_cast<std::size_t>(j);
    const double centre = lsr ? a.lsrIntercept[o] : a.zMean[o];
    const double scale = lsr ? a.lsrSlope[o] : a.zSd[o];
    const double shift = baseline ? offset[o] : 0;
    for (int r = 0; r < count; ++r) {
      const double v = Analysis::rescaled(x[r], centre, scale);
      to[r] = baseline ? v - shift : v;
    }
  }
  // Column `cols()` is the stimulus's mean.
  double valueOrMean(int i, int j) const {
    return j == cols() ? mean(static_cast<std::size_t>(i)) : value(i, j);
  }
};

}  // namespace

void adjustedText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  const AdjustedRatings v(a, number);
  Notes notes;
  Table t = stimulusByObserver(c, a.removals.keptStimuli, a.removals.keptObservers);
  t.cols += 1;  // the stimulus means close the table
  t.closing = "Mean";
  t.value = [&v](int i, int j) { return v.valueOrMean(i, j); };
  t.columnValues = [&v](int j, int first, int count, double* to) { v.column(j, first, count, to); };
  t.decimals = 3;
  t.width = 8;
  if (v.baseline) {
    out.line("Baseline: condition 1, " + c.conditions.front().name + ", stimuli " +
             std::to_string(c.conditions.front().from) + " to " +
             std::to_string(c.conditions.front().to) + " (" +
             std::to_string(a.baselineRows.size()) + " analysed)");
    if (a.baselineRows.empty())
      notes.add(
          "no analysed stimulus lies in the baseline condition; the baseline-adjusted "
          "values cannot be computed.");
  }
  writeTable(out, t);
  noteObservers(notes, a, v.lsr);
  notes.add(kDotNote);
  notes.write(out);
}

void adjustedSaved(Sink& out, const Control& c, const Analysis& a, int number) {
  const AdjustedRatings v(a, number);
  savedMatrix(
      out, c, a.removals.keptStimuli, a.removals.keptObservers, true,
      [&v](int j, int first, int count, double* to) { v.column(j, first, count, to); }, 3,
      std::string());
}

void adjustedJson(JsonOut& out, const Control& c, const Analysis& a, int display) {
  const AdjustedRatings v(a, display);
  stimuliOf(out, "stimuli", c, a.removals.keptStimuli);
  numbers(out, "observers", a.removals.keptObservers);
  out.matrixByColumns("values", v.rows(), v.cols(),
                      [&v](Eigen::Index j, Eigen::Index first, Eigen::Index count, double* to) {
                        v.column(j, static_cast<int>(first), static_cast<int>(count), to);
                      });
  out.array("means", [&] {
    for (std::size_t i = 0; i < a.stimuli.size(); ++i) out.value(v.mean(i));
  });
}

}  // namespace scorva::displays
