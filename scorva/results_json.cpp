// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_json.hpp"

#include "displays/catalogue.hpp"
#include "displays/json.hpp"
#include "displays/text.hpp"

#include <cmath>

namespace scorva {

namespace {

using displays::Json;
using displays::number;
using displays::stimulusName;

Json optionalNumber(const std::optional<double>& v) {
  return v ? number(*v) : Json(nullptr);
}

Json titleBlock(const Control& c, const Analysis& a) {
  Json t;
  t["title"] = c.title;
  t["dataFile"] = c.dataPath;
  t["observers"] = {{"read", c.observers}, {"analysed", a.removals.keptObservers.size()}};
  t["stimuli"] = {{"read", c.stimuli}, {"analysed", a.removals.keptStimuli.size()}};
  t["responses"] = c.responses;
  Json scale = Json::array();
  for (int k = 0; k < c.responses; ++k)
    scale.push_back({{"input", c.inScale[static_cast<std::size_t>(k)]},
                     {"output", c.outScale[static_cast<std::size_t>(k)]}});
  t["scale"] = scale;
  t["outputMissingText"] = c.outMissing;
  t["unmatchedRatings"] = a.unmatched;
  Json conditions = Json::array();
  for (const auto& cd : c.conditions)
    conditions.push_back({{"name", cd.name}, {"from", cd.from}, {"to", cd.to}});
  t["conditions"] = conditions;
  t["removalRules"] = {{"missingPerObserver", optionalNumber(c.rem1)},
                       {"missingPerStimulus", optionalNumber(c.rem2)},
                       {"minCorrelationWithGroup", optionalNumber(c.rem3)},
                       {"maxRange", optionalNumber(c.rem4)}};
  Json removed = {{"observers", Json::array()}, {"stimuli", Json::array()}};
  for (std::size_t o = 0; o < a.removals.observer.size(); ++o)
    if (!a.removals.observer[o].empty())
      removed["observers"].push_back({{"observer", o + 1}, {"reason", a.removals.observer[o]}});
  for (std::size_t s = 0; s < a.removals.stimulus.size(); ++s)
    if (!a.removals.stimulus[s].empty())
      removed["stimuli"].push_back({{"stimulus", s + 1},
                                    {"name", stimulusName(c, static_cast<int>(s))},
                                    {"reason", a.removals.stimulus[s]}});
  t["removals"] = removed;
  t["principalComponents"] = {
      {"minimumEigenvalue", c.minEigenvalue ? number(*c.minEigenvalue) : Json(1.0)},
      {"components", c.components ? Json(*c.components) : Json(nullptr)}};
  t["scattergramThreshold"] = number(c.threshold);
  t["notes"] = c.notes;
  return t;
}

}  // namespace

void writeResultsJson(std::ostream& out, const Control& c, const Analysis& a) {
  // The document is written a display at a time and each display's entry a member at a
  // time, in the layout of a whole document's dump (one blank a level), so that only the
  // largest member is ever held; display 3's observer matrix is not held at all.
  displays::JsonOut json(out);
  out << "{\n \"schema\": ";
  json.put(Json(kResultsSchema), 1);
  out << ",\n \"run\": ";
  json.put(titleBlock(c, a), 1);
  out << ",\n \"displays\": ";
  bool any = false;
  for (const displays::Display& d : displays::kDisplays) {
    if (!c.shown(d.number)) continue;
    out << (any ? ",\n" : "{\n") << "  \"" << d.number << "\": ";
    displays::JsonEntry entry(json);
    entry.member("display", d.number);
    entry.member("name", d.name);
    d.json(entry, c, a, d.number);
    entry.close();
    any = true;
  }
  out << (any ? "\n }" : "{}") << "\n}\n";
}

}  // namespace scorva
