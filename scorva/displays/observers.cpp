// SPDX-License-Identifier: GPL-3.0-or-later
// Display 19: every observer's count, missing ratings, mean, spread, correlation with the
// group and whether it was kept.
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"

namespace scorva::displays {

namespace {

// References into the Analysis: the rows are valid only while the Analysis they came from is
// alive.
struct ObserverRow {
  const ObserverStats& stats;
  const std::string& removed;  // the reason, empty while kept
};

std::vector<ObserverRow> compute(const Analysis& a) {
  std::vector<ObserverRow> rows;
  rows.reserve(a.observers.size());
  for (std::size_t o = 0; o < a.observers.size(); ++o)
    rows.push_back({a.observers[o], a.removals.observer[o]});
  return rows;
}

}  // namespace

void observersText(Sink& out, const Control&, const Analysis& a, int number) {
  heading(out, number);
  // The count shown is the number of kept stimuli, since the statistics are taken over those.
  out.line("Over the " + std::to_string(a.removals.keptStimuli.size()) +
           " analysed stimuli; the correlation with the group is with the mean of the other "
           "remaining observers.");
  out.line("Observer     N  Missing     Mean       SD      Min      Max    Range  r group  Status");
  const std::vector<ObserverRow> rows = compute(a);
  for (std::size_t o = 0; o < rows.size(); ++o) {
    const ObserverStats& st = rows[o].stats;
    std::string& b = out.buf();
    appendObserverLabel(b, static_cast<int>(o));
    appendCell(b, std::to_string(st.n), 5);
    appendCell(b, std::to_string(st.missing), 8);
    // The five location and spread values use 3 decimals, and the correlation with the group uses
    // 4. All cells are 8 wide.
    for (double v : {st.mean, st.sd, st.min, st.max, st.range}) appendFixedCell(b, v, 3, 8);
    appendFixedCell(b, st.rGroup, 4, 8);
    b += "  ";
    // A removed observer shows its reason after "removed: ". An empty reason means the observer
    // was kept.
    b += rows[o].removed.empty() ? "kept" : "removed: " + rows[o].removed;
    out.endLine();
  }
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

void observersJson(JsonOut& out, const Control&, const Analysis& a, int) {
  const std::vector<ObserverRow> observers = compute(a);
  out.array("observers", [&] {
    for (std::size_t o = 0; o < observers.size(); ++o) {
      const ObserverStats& st = observers[o].stats;
      out.object([&] {
        // Observers are counted from 1 here, while the rows are indexed from 0.
        out.member("observer", o + 1);
        out.member("n", st.n);
        out.member("missing", st.missing);
        out.member("mean", st.mean);
        out.member("sd", st.sd);
        out.member("min", st.min);
        out.member("max", st.max);
        out.member("range", st.range);
        out.member("rGroup", st.rGroup);
        // A kept observer gets null, not an empty string, so "removed" is either null or the
        // reason.
        if (observers[o].removed.empty())
          out.member("removed", nullptr);
        else
          out.member("removed", observers[o].removed);
      });
    }
  });
}

}  // namespace scorva::displays
