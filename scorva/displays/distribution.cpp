// SPDX-License-Identifier: GPL-3.0-or-later
// Display 5: how often each value of the output scale was given to each kept stimulus, the
// missing ratings last, and the totals.
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"

#include <algorithm>

namespace scorva::displays {

namespace {

struct Distribution {
  std::vector<int> values;   // the output scale's distinct values, ascending
  std::vector<int> stimuli;  // kept, counted from 0
  // Per stimulus, the count of each value and then of the missing ratings (values + 1).
  std::vector<long> counts;
  std::vector<long> total;  // the same over every kept stimulus
  std::size_t width() const { return values.size() + 1; }
  const long* row(std::size_t i) const { return counts.data() + i * width(); }
};

Distribution compute(const Control& c, const Analysis& a) {
  Distribution d;
  d.values.assign(c.outScale.begin(), c.outScale.begin() + c.responses);
  std::sort(d.values.begin(), d.values.end());
  d.values.erase(std::unique(d.values.begin(), d.values.end()), d.values.end());
  d.stimuli = a.removals.keptStimuli;
  const std::size_t width = d.width();
  d.counts.assign(d.stimuli.size() * width, 0);
  // The place of each integer from the smallest value to the largest, looked up directly
  // when that range is short.
  const int low = d.values.empty() ? 0 : d.values.front();
  const long span = d.values.empty() ? 0 : long{d.values.back()} - low + 1;
  std::vector<std::size_t> place;
  if (span <= 4096)
    for (long k = 0; k < span; ++k)
      place.push_back(static_cast<std::size_t>(
          std::lower_bound(d.values.begin(), d.values.end(), static_cast<int>(low + k)) -
          d.values.begin()));
  // Made walking the ratings a column at a time.
  for (int o : a.removals.keptObservers)
    for (std::size_t i = 0; i < d.stimuli.size(); ++i) {
      long* counts = d.counts.data() + i * width;
      const double x = a.ratings(d.stimuli[i], o);
      if (!std::isfinite(x)) {
        ++counts[width - 1];
        continue;
      }
      const int v = static_cast<int>(x);
      if (!place.empty() && v >= low && long{v} - low < span) {
        ++counts[place[static_cast<std::size_t>(v - low)]];
        continue;
      }
      auto it = std::lower_bound(d.values.begin(), d.values.end(), v);
      ++counts[static_cast<std::size_t>(it - d.values.begin())];
    }
  d.total.assign(width, 0);
  for (std::size_t i = 0; i < d.stimuli.size(); ++i)
    for (std::size_t k = 0; k < width; ++k) d.total[k] += d.row(i)[k];
  return d;
}

}  // namespace

void distributionText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  const Distribution d = compute(c, a);
  std::string& h = out.buf();
  h += kStimulusHeader;
  for (int v : d.values) appendCell(h, std::to_string(v), 6);
  appendCell(h, "Missing", 7);
  out.endLine();
  const std::size_t width = d.width();
  for (std::size_t i = 0; i < d.stimuli.size(); ++i) {
    std::string& b = out.buf();
    appendStimulusLabel(b, c, d.stimuli[i]);
    for (std::size_t k = 0; k < width; ++k)
      appendCell(b, std::to_string(d.row(i)[k]), k + 1 < width ? 6 : 7);
    out.endLine();
  }
  std::string& b = out.buf();
  padRight(b, " Total", 17);
  for (std::size_t k = 0; k < width; ++k)
    appendCell(b, std::to_string(d.total[k]), k + 1 < width ? 6 : 7);
  out.endLine();
}

void distributionJson(JsonOut& out, const Control& c, const Analysis& a, int) {
  const Distribution d = compute(c, a);
  const std::size_t width = d.width();
  out.list("values", d.values);
  out.array("stimuli", [&] {
    for (std::size_t i = 0; i < d.stimuli.size(); ++i)
      out.object([&] {
        out.member("stimulus", d.stimuli[i] + 1);
        out.member("name", stimulusName(c, d.stimuli[i]));
        out.list("counts", std::vector<long>(d.row(i), d.row(i) + width - 1));
        out.member("missing", d.row(i)[width - 1]);
      });
  });
  out.list("total", std::vector<long>(d.total.begin(), d.total.end() - 1));
  out.member("totalMissing", d.total.back());
}

}  // namespace scorva::displays
