// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.hpp"

#include "displays/catalogue.hpp"
#include "displays/text.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace scorva {

using displays::Sink;

namespace {

using displays::kRule;
using displays::padRight;
using displays::stimulusName;
using displays::trimNumber;

// An absent removal rule prints as "off".
std::string ruleText(const std::optional<double>& v) {
  return v ? trimNumber(*v) : "off";
}

// The "read" counts come from the control values and the "analysed" counts from the removals' kept
// lists.
void writeTitleBlock(Sink& out, const Control& c, const Analysis& a) {
  out.line("scorva statistics report");
  out.line(kRule);
  out.line("Title: " + c.title);
  out.line("Data file: " + c.dataPath);
  out.line("Observers: " + std::to_string(c.observers) + " read, " +
           std::to_string(a.removals.keptObservers.size()) + " analysed");
  out.line("Stimuli: " + std::to_string(c.stimuli) + " read, " +
           std::to_string(a.removals.keptStimuli.size()) + " analysed");
  out.line("Number of responses: " + std::to_string(c.responses));
  std::string scale = "Scale (input -> output):";
  // Scale pairs are taken by index for each of c.responses, so inScale and outScale need at least
  // that many entries.
  for (int k = 0; k < c.responses; ++k)
    scale += " " + std::to_string(c.inScale[static_cast<std::size_t>(k)]) + "->" +
             std::to_string(c.outScale[static_cast<std::size_t>(k)]);
  out.line(scale);
  out.line("Missing rating in the data file: 9999; missing value of the output scale: " +
           c.outMissing);
  out.line("Ratings matching no input scale value (treated as missing): " +
           std::to_string(a.unmatched));
  out.line("Conditions: " + std::to_string(c.conditions.size()));
  for (std::size_t k = 0; k < c.conditions.size(); ++k) {
    // Each condition gets its 1-based number and its name padded to width 10. The first condition
    // is marked as the baseline.
    std::string s = "  " + std::to_string(k + 1) + " ";
    padRight(s, c.conditions[k].name, 10);
    s += " stimuli " + std::to_string(c.conditions[k].from) + " to " +
         std::to_string(c.conditions[k].to);
    if (k == 0) s += " (baseline)";
    out.line(s);
  }
  out.line("Removal rules: missing ratings per observer " + ruleText(c.rem1) +
           "; missing ratings per stimulus " + ruleText(c.rem2) +
           "; correlation with the group below " + ruleText(c.rem3) +
           "; range of ratings at most " + ruleText(c.rem4));
  out.line("Removals:");
  bool any = false;
  // Only observers and stimuli with a non-empty removal reason are listed, numbered from 1 by
  // position. "none" is printed when neither list has one.
  for (std::size_t o = 0; o < a.removals.observer.size(); ++o)
    if (!a.removals.observer[o].empty()) {
      out.line("  Observer " + std::to_string(o + 1) + " removed: " + a.removals.observer[o]);
      any = true;
    }
  for (std::size_t s = 0; s < a.removals.stimulus.size(); ++s)
    if (!a.removals.stimulus[s].empty()) {
      std::string name = stimulusName(c, static_cast<int>(s));
      out.line("  Stimulus " + std::to_string(s + 1) + (name.empty() ? "" : " (" + name + ")") +
               " removed: " + a.removals.stimulus[s]);
      any = true;
    }
  if (!any) out.line("  none");
  // An absent minimum eigenvalue prints as 1, the value principalComponents uses when none is
  // given.
  std::string pca = "Principal components: minimum eigenvalue " +
                    (c.minEigenvalue ? trimNumber(*c.minEigenvalue) : std::string("1")) +
                    ", components to print " +
                    (c.components ? std::to_string(*c.components) : std::string("all kept"));
  out.line(pca);
  out.line("Scattergram threshold: " + trimNumber(c.threshold));
  for (const auto& n : c.notes) out.line("Note: " + n);
  for (const auto& w : a.warnings) out.line("Warning: " + w);
  if (a.removals.keptObservers.empty())
    out.line("Note: no observer remains after the removals; the measures cannot be computed.");
  if (a.removals.keptStimuli.empty())
    out.line("Note: no stimulus remains after the removals; the measures cannot be computed.");
}

}  // namespace

std::string scattergram(const std::vector<double>& x, const std::vector<double>& y,
                        const std::string& xName, const std::string& yName) {
  constexpr int W = 60, H = 20;
  std::vector<std::pair<double, double>> pts;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (std::isfinite(x[i]) && std::isfinite(y[i])) pts.emplace_back(x[i], y[i]);
  // Only pairs where both values are finite are plotted, up to the shorter vector's length.
  if (pts.empty()) return "(no pairs of computed values to plot)\n";
  double x0 = pts[0].first, x1 = x0, y0 = pts[0].second, y1 = y0;
  for (auto [px, py] : pts) {
    x0 = std::min(x0, px);
    x1 = std::max(x1, px);
    y0 = std::min(y0, py);
    y1 = std::max(y1, py);
  }
  // A range under 1e-12 is widened by 0.5 on each side, so the division below is not by zero. All
  // equal values then land in the middle column: lround(0.5 * 59) = 30.
  if (x1 - x0 < 1e-12) {
    x0 -= 0.5;
    x1 += 0.5;
  }
  if (y1 - y0 < 1e-12) {
    y0 -= 0.5;
    y1 += 0.5;
  }
  std::vector<int> count(W * H, 0);
  for (auto [px, py] : pts) {
    // x0 maps to column 0 and x1 to column 59. y is flipped, so y1 is the top row and y0 the
    // bottom.
    int col = static_cast<int>(std::lround((px - x0) / (x1 - x0) * (W - 1)));
    int row = static_cast<int>(std::lround((y1 - py) / (y1 - y0) * (H - 1)));
    ++count[static_cast<std::size_t>(row * W + col)];
  }
  std::string s;
  s += "Vertical: " + yName + "; horizontal: " + xName +
       "; * one point, 2-9 that many, # more than 9\n";
  for (int row = 0; row < H; ++row) {
    std::string label;
    // Only the top, middle (row 10) and bottom rows carry a label, each right-aligned in 10
    // characters. The middle label is y1 - (y1 - y0) * 10 / 19.
    if (row == 0 || row == H - 1 || row == H / 2) label = fixed(y1 - (y1 - y0) * row / (H - 1), 3);
    for (std::size_t i = label.size(); i < 10; ++i) s += ' ';
    s += label;
    s += " |";
    for (int col = 0; col < W; ++col) {
      int n = count[static_cast<std::size_t>(row * W + col)];
      // ' ' means no point, '*' one, '2' to '9' that many, and '#' more than nine.
      s += n == 0 ? ' ' : n == 1 ? '*' : n <= 9 ? static_cast<char>('0' + n) : '#';
    }
    s += "|\n";
  }
  // The '+' falls at column 11, under the '|' that follows each label.
  s += std::string(11, ' ') + "+" + std::string(W, '-') + "+\n";
  std::string lo = fixed(x0, 3), mid = fixed((x0 + x1) / 2, 3), hi = fixed(x1, 3);
  // lo starts at column 12, the first plot column, and mid is centred on column 42. hi ends at
  // column 71, the last plot column. A later label overwrites an earlier one where they overlap.
  std::string axis(12 + W, ' ');
  axis.replace(12, lo.size(), lo);
  std::size_t midPos = 12 + W / 2 - mid.size() / 2;
  axis.replace(midPos, mid.size(), mid);
  std::size_t hiPos = 12 + W - hi.size();
  axis.replace(hiPos, hi.size(), hi);
  while (!axis.empty() && axis.back() == ' ') axis.pop_back();
  s += axis + "\n";
  // xName is centred under the plot on column 42.
  std::string name(12 + W / 2 - xName.size() / 2, ' ');
  s += name + xName + "\n";
  return s;
}

// The title block comes first. Then each display that the control shows is written, in kDisplays
// order. The sink is flushed before each callback, so the stream holds everything written up to
// that display when the callback runs.
void writeReport(std::ostream& os, const Control& c, const Analysis& a,
                 const std::function<void(int)>& displayDone,
                 const std::function<void(int)>& beforeDisplay) {
  Sink out(os);
  writeTitleBlock(out, c, a);
  for (const displays::Display& d : displays::kDisplays) {
    if (!c.shown(d.number)) continue;
    if (beforeDisplay) {
      out.flush();
      beforeDisplay(d.number);
    }
    d.text(out, c, a, d.number);
    if (displayDone) {
      out.flush();
      displayDone(d.number);
    }
  }
}

// Only displays that are both selected for saving and have a saved writer appear. Each starts with
// "[display N] name" and ends with a blank line.
void writeSavedOutput(std::ostream& os, const Control& c, const Analysis& a) {
  Sink out(os);
  for (const displays::Display& d : displays::kDisplays) {
    if (!c.saved(d.number) || !d.saved) continue;
    out.line("[display " + std::to_string(d.number) + "] " + d.name);
    d.saved(out, c, a, d.number);
    out.line();
  }
}

}  // namespace scorva
