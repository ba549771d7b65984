// SPDX-License-Identifier: GPL-3.0-or-later
// Display 4: each kept stimulus's condition, count, mean, median, standard deviation and
// its mean z-score and least squares rating, plain and baseline-adjusted.
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"

#include <boost/math/distributions/students_t.hpp>

namespace scorva::displays {

namespace {

struct StimulusRow {
  int stimulus;           // counted from 0
  // The condition name, copied at row creation.
  std::string condition;  // empty when the stimulus lies in no condition
  const StimulusStats& stats;
  // When the interval cannot be computed, it keeps the values an Interval is default-constructed
  // with.
  Interval mean95;  // the mean's 95% interval: mean +- t(0.975, n - 1) sd / sqrt(n)
};

Interval meanInterval(const StimulusStats& st) {
  Interval ci;
  // One rating, or a non-finite mean or sd, gives no t distribution to work with, so the default
  // interval is returned.
  if (st.n < 2 || !std::isfinite(st.mean) || !std::isfinite(st.sd)) return ci;
  const boost::math::students_t t(st.n - 1);
  // The half-width is t(0.975, n - 1) · sd / √n. For example, n = 10, sd = 2 and mean = 5 give t ≈
  // 2.262 and half ≈ 1.431, so the interval is about [3.569, 6.431].
  const double half = boost::math::quantile(t, 0.975) * st.sd / std::sqrt(double(st.n));
  ci.lower = st.mean - half;
  ci.upper = st.mean + half;
  return ci;
}

std::vector<StimulusRow> compute(const Control& c, const Analysis& a) {
  std::vector<StimulusRow> rows;
  const auto& ks = a.removals.keptStimuli;
  rows.reserve(ks.size());
  // a.stimuli is indexed by position among the kept stimuli, and ks[i] gives that stimulus's own
  // index (from 0).
  for (std::size_t i = 0; i < ks.size(); ++i) {
    const StimulusStats& st = a.stimuli[i];
    rows.push_back({ks[i],
                    st.condition >= 0 ? c.conditions[static_cast<std::size_t>(st.condition)].name
                                      : std::string(),
                    st, meanInterval(st)});
  }
  return rows;
}

}  // namespace

void stimuliText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  Notes notes;
  out.line(std::string(kStimulusHeader) +
           "Condition     N     Mean   Median       SD   Mean Z Mean LSR   Base Z Base LSR");
  for (const StimulusRow& r : compute(c, a)) {
    const StimulusStats& st = r.stats;
    std::string& b = out.buf();
    appendStimulusLabel(b, c, r.stimulus);
    b += ' ';
    // A stimulus in no condition shows "-" in the text, an empty field in the CSV, and null in the
    // JSON.
    padRight(b, st.condition >= 0 ? r.condition : "-", 10);
    appendCell(b, std::to_string(st.n), 4);
    for (double v : {st.mean, st.median, st.sd, st.meanZ, st.meanLsr, st.baselineZ, st.baselineLsr})
      appendFixedCell(b, v, 3, 8);
    out.endLine();
  }
  noteObservers(notes, a, false);
  noteObservers(notes, a, true);
  // With no analysed stimulus in the baseline condition, the baseline columns cannot be filled, so
  // the reason is added to the notes.
  if (a.baselineRows.empty())
    notes.add(
        "no analysed stimulus lies in the baseline condition; the baseline-adjusted "
        "values cannot be computed.");
  notes.add(kDotNote);
  notes.write(out);
}

void stimuliSaved(Sink& out, const Control& c, const Analysis& a, int) {
  out.line("Stimulus,Name,Condition,N,Mean,Median,SD,Mean Z,Mean LSR,Base Z,Base LSR");
  for (const StimulusRow& r : compute(c, a)) {
    const StimulusStats& st = r.stats;
    std::string& b = out.buf();
    // Stimuli are counted from 1 in the saved file and the JSON, and from 0 in StimulusRow.
    b += std::to_string(r.stimulus + 1);
    b += ',';
    csvField(b, stimulusName(c, r.stimulus));
    b += ',';
    csvField(b, r.condition);
    b += ',' + std::to_string(st.n);
    for (double v : {st.mean, st.median, st.sd, st.meanZ, st.meanLsr, st.baselineZ, st.baselineLsr})
      csvNumber(b, v, 3, std::string());
    out.endLine();
  }
}

void stimuliJson(JsonOut& out, const Control& c, const Analysis& a, int) {
  out.array("stimuli", [&] {
    for (const StimulusRow& r : compute(c, a)) {
      const StimulusStats& st = r.stats;
      out.object([&] {
        out.member("stimulus", r.stimulus + 1);
        out.member("name", stimulusName(c, r.stimulus));
        if (st.condition >= 0)
          out.member("condition", r.condition);
        else
          out.member("condition", nullptr);
        out.member("n", st.n);
        out.member("mean", st.mean);
        out.member("median", st.median);
        out.member("sd", st.sd);
        // The interval is written as a two-element array [lower, upper]. A bound that is not
        // finite is written as null.
        out.list("ci95", {r.mean95.lower, r.mean95.upper});
        out.member("meanZ", st.meanZ);
        out.member("meanLsr", st.meanLsr);
        out.member("baselineZ", st.baselineZ);
        out.member("baselineLsr", st.baselineLsr);
      });
    }
  });
}

}  // namespace scorva::displays
