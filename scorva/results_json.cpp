// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_json.hpp"

#include "displays/catalogue.hpp"
#include "displays/json.hpp"
#include "displays/text.hpp"

#include <string>

namespace scorva {

namespace {

using displays::JsonOut;
using displays::stimulusName;

// Fills the "run" object. Counts "read" come from the control, and counts "analysed" come from the
// lists the removals kept, so the two differ by what was removed.
void titleBlock(JsonOut& out, const Control& c, const Analysis& a) {
  out.member("title", c.title);
  out.member("dataFile", c.dataPath);
  out.object("observers", [&] {
    out.member("read", c.observers);
    out.member("analysed", a.removals.keptObservers.size());
  });
  out.object("stimuli", [&] {
    out.member("read", c.stimuli);
    out.member("analysed", a.removals.keptStimuli.size());
  });
  out.member("responses", c.responses);
  out.array("scale", [&] {
    for (int k = 0; k < c.responses; ++k)
      out.object([&] {
        out.member("input", c.inScale[static_cast<std::size_t>(k)]);
        out.member("output", c.outScale[static_cast<std::size_t>(k)]);
      });
  });
  out.member("outputMissingText", c.outMissing);
  out.member("unmatchedRatings", a.unmatched);
  out.array("conditions", [&] {
    for (const auto& cd : c.conditions)
      out.object([&] {
        out.member("name", cd.name);
        out.member("from", cd.from);
        out.member("to", cd.to);
      });
  });
  out.object("removalRules", [&] {
    out.member("missingPerObserver", c.rem1);
    out.member("missingPerStimulus", c.rem2);
    out.member("minCorrelationWithGroup", c.rem3);
    out.member("maxRange", c.rem4);
  });
  out.object("removals", [&] {
    out.array("observers", [&] {
      // The removal vectors are indexed by original position, and an empty reason means the entry
      // was kept. Only removed entries are written, numbered from 1.
      for (std::size_t o = 0; o < a.removals.observer.size(); ++o)
        if (!a.removals.observer[o].empty())
          out.object([&] {
            out.member("observer", o + 1);
            out.member("reason", a.removals.observer[o]);
          });
    });
    out.array("stimuli", [&] {
      for (std::size_t s = 0; s < a.removals.stimulus.size(); ++s)
        if (!a.removals.stimulus[s].empty())
          out.object([&] {
            out.member("stimulus", s + 1);
            out.member("name", stimulusName(c, static_cast<int>(s)));
            out.member("reason", a.removals.stimulus[s]);
          });
    });
  });
  out.object("principalComponents", [&] {
    // An unset minimum eigenvalue is written as 1.0 and an unset component count as null, so both
    // keys are present either way.
    out.member("minimumEigenvalue", c.minEigenvalue.value_or(1.0));
    if (c.components)
      out.member("components", *c.components);
    else
      out.member("components", nullptr);
  });
  out.member("scattergramThreshold", c.threshold);
  out.list("notes", c.notes);
}

}  // namespace

// Each object or array call takes a lambda that writes that value's contents, so the nesting of
// the lambdas mirrors the nesting of the JSON.
void writeResultsJson(std::ostream& stream, const Control& c, const Analysis& a,
                      const std::function<void(int display)>& beforeDisplay) {
  // Written a member at a time: only the figures are held, and display 3's observer
  // matrix only a few blocks of rows at a time.
  JsonOut out(stream);
  out.object([&] {
    out.member("schema", kResultsSchema);
    out.object("run", [&] { titleBlock(out, c, a); });
    out.object("displays", [&] {
      // Displays come in catalogue order, each keyed by its number as a string. A display is
      // skipped unless the control shows it.
      for (const displays::Display& d : displays::kDisplays) {
        if (!c.shown(d.number)) continue;
        if (beforeDisplay) beforeDisplay(d.number);
        out.object(std::to_string(d.number), [&] {
          out.member("display", d.number);
          out.member("name", d.name);
          // The display's own members follow its number and name inside the same object.
          d.json(out, c, a, d.number);
        });
      }
    });
  });
  // The newline goes straight to the stream, so it lands after the flushed JSON text.
  out.flush();
  stream << '\n';
}

}  // namespace scorva
