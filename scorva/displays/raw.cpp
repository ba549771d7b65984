// SPDX-License-Identifier: GPL-3.0-or-later
// Displays 1 and 2: the ratings on the output scale, of every stimulus and observer, or of
// those kept after the removals.
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"

namespace scorva::displays {

namespace {

struct RawRatings {
  bool nothingRemoved = false;  // display 2 when nothing was removed: nothing to show
  std::vector<int> stimuli, observers;
  const Eigen::MatrixXd* ratings = nullptr;
  double value(int i, int j) const {
    return (*ratings)(stimuli[static_cast<std::size_t>(i)], observers[static_cast<std::size_t>(j)]);
  }
  // Rows first .. first + count - 1 of column j.
  void column(int j, int first, int count, double* to) const {
    const double* from = ratings->col(observers[static_cast<std::size_t>(j)]).data();
    const int* rows = stimuli.data() + first;
    // The writers take the columns in turn: the next one's run is asked for ahead.
    if (count > 0 && static_cast<std::size_t>(j) + 1 < observers.size()) {
      const double* next = ratings->col(observers[static_cast<std::size_t>(j) + 1]).data();
      prefetchRun(next + rows[0], rows[count - 1] - rows[0] + 1);
    }
    for (int k = 0; k < count; ++k) to[k] = from[rows[k]];
  }
};

RawRatings compute(const Control& c, const Analysis& a, int number) {
  RawRatings r;
  r.ratings = &a.ratings;
  if (number == 1) {
    r.stimuli = allIndices(a.ratings.rows());
    r.observers = allIndices(a.ratings.cols());
    return r;
  }
  r.nothingRemoved = a.removals.keptObservers.size() == static_cast<std::size_t>(c.observers) &&
                     a.removals.keptStimuli.size() == static_cast<std::size_t>(c.stimuli);
  if (!r.nothingRemoved) {
    r.stimuli = a.removals.keptStimuli;
    r.observers = a.removals.keptObservers;
  }
  return r;
}

}  // namespace

void rawText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  const RawRatings r = compute(c, a, number);
  if (r.nothingRemoved) {
    out.line("Nothing was removed; the ratings are those of display 1.");
    return;
  }
  Table t = stimulusByObserver(c, r.stimuli, r.observers);
  t.width = std::max<int>(6, static_cast<int>(c.outMissing.size()));
  t.decimals = 0;
  t.missing = c.outMissing;
  t.value = [&r](int i, int j) { return r.value(i, j); };
  t.columnValues = [&r](int j, int first, int count, double* to) { r.column(j, first, count, to); };
  writeTable(out, t);
  out.line();
  out.line("Note: missing ratings are shown as " + c.outMissing + ".");
}

void rawSaved(Sink& out, const Control& c, const Analysis& a, int number) {
  RawRatings r = compute(c, a, number);
  if (r.nothingRemoved) {
    // The saved file holds the kept ratings whether or not any were removed.
    r.stimuli = a.removals.keptStimuli;
    r.observers = a.removals.keptObservers;
  }
  savedMatrix(
      out, c, r.stimuli, r.observers, false,
      [&r](int j, int first, int count, double* to) { r.column(j, first, count, to); }, 0,
      c.outMissing);
}

void rawJson(JsonOut& out, const Control& c, const Analysis& a, int number) {
  const RawRatings r = compute(c, a, number);
  if (r.nothingRemoved) {
    out.member("nothingRemoved", true);
    return;
  }
  stimuliOf(out, "stimuli", c, r.stimuli);
  numbers(out, "observers", r.observers);
  out.matrixByColumns("ratings", static_cast<Eigen::Index>(r.stimuli.size()),
                      static_cast<Eigen::Index>(r.observers.size()),
                      [&r](Eigen::Index j, Eigen::Index first, Eigen::Index count, double* to) {
                        r.column(static_cast<int>(j), static_cast<int>(first),
                                 static_cast<int>(count), to);
                      });
}

}  // namespace scorva::displays
