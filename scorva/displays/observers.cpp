// SPDX-License-Identifier: GPL-3.0-or-later
// Display 19: every observer's count, missing ratings, mean, spread, correlation with the
// group and whether it was kept.
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"

namespace scorva::displays {

namespace {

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
    for (double v : {st.mean, st.sd, st.min, st.max, st.range}) appendFixedCell(b, v, 3, 8);
    appendFixedCell(b, st.rGroup, 4, 8);
    b += "  ";
    b += rows[o].removed.empty() ? "kept" : "removed: " + rows[o].removed;
    out.endLine();
  }
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

void observersJson(JsonEntry& out, const Control&, const Analysis& a, int) {
  Json rows = Json::array();
  const std::vector<ObserverRow> observers = compute(a);
  for (std::size_t o = 0; o < observers.size(); ++o) {
    const ObserverStats& st = observers[o].stats;
    rows.push_back(
        {{"observer", o + 1},
         {"n", st.n},
         {"missing", st.missing},
         {"mean", number(st.mean)},
         {"sd", number(st.sd)},
         {"min", number(st.min)},
         {"max", number(st.max)},
         {"range", number(st.range)},
         {"rGroup", number(st.rGroup)},
         {"removed", observers[o].removed.empty() ? Json(nullptr) : Json(observers[o].removed)}});
  }
  out.member("observers", rows);
}

}  // namespace scorva::displays
