#include "report.hpp"

#include "agreement_text.hpp"
#include "numtext.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace scorva {

namespace {

constexpr int kPanelColumns = 10;
constexpr const char* kRule =
    "================================================================================";

// Collects the text in one buffer and hands it to the stream in large pieces.
class Sink {
 public:
  explicit Sink(std::ostream& os) : os_(os) { b_.reserve(kChunk + 4096); }
  ~Sink() { flush(); }
  std::string& buf() { return b_; }
  void line(std::string_view s = {}) {
    b_ += s;
    endLine();
  }
  void endLine() {
    b_ += '\n';
    if (b_.size() >= kChunk) flush();
  }
  void flush() {
    os_.write(b_.data(), static_cast<std::streamsize>(b_.size()));
    b_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  std::ostream& os_;
  std::string b_;
};

// Notes of one display, each given once, printed after the display.
class Notes {
 public:
  void add(const std::string& s) {
    if (seen_.insert(s).second) list_.push_back(s);
  }
  void write(Sink& out) const {
    if (list_.empty()) return;
    out.line();
    for (const auto& s : list_) out.line("Note: " + s);
  }

 private:
  std::set<std::string> seen_;
  std::vector<std::string> list_;
};

const char* kDotNote = "'.' marks a missing rating or a value that cannot be computed.";

std::string observerName(int o) {
  return "O" + std::to_string(o + 1);
}

std::string stimulusName(const Control& c, int s) {
  if (c.names.empty()) return "";
  std::string n = c.names[static_cast<std::size_t>(s)].substr(0, 10);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

void padRight(std::string& out, std::string_view s, std::size_t width) {
  out += s;
  for (std::size_t i = s.size(); i < width; ++i) out += ' ';
}

void heading(Sink& out, int display) {
  out.line();
  out.line(kRule);
  out.line("Display " + std::to_string(display) + ". " + kDisplayNames[display - 1]);
  out.line(kRule);
}

// A rows x columns table split into panels of ten columns, each row led by its label.
struct Table {
  int rows = 0, cols = 0;
  int width = 8;  // of each cell
  int decimals = 3;
  std::string labelHeader;                       // over the row labels
  std::function<void(std::string&, int)> label;  // appends the row label
  std::function<std::string(int)> column;        // column heading
  std::function<double(int, int)> value;         // NaN prints as `missing`
  std::string missing = ".";
  std::string what = "columns";  // named in the panel line
  std::string closing;           // a last column that is not one of `what` (the Mean), if any
};

// The line above a panel: which of the columns it holds, the closing column not counted.
std::string panelLine(const Table& t, int first, int last) {
  const int counted = t.cols - (t.closing.empty() ? 0 : 1);
  const bool closes = !t.closing.empty() && last == t.cols;
  if (first >= counted) return "(the " + t.closing + " column)";
  std::string s = "(" + t.what + " " + std::to_string(first + 1) + " to " +
                  std::to_string(std::min(last, counted)) + " of " + std::to_string(counted);
  if (closes) s += ", and the " + t.closing + " column";
  return s + ")";
}

void writeTable(Sink& out, const Table& t) {
  if (t.rows == 0 || t.cols == 0) {
    out.line("(nothing to show)");
    return;
  }
  for (int first = 0; first < t.cols; first += kPanelColumns) {
    const int last = std::min(t.cols, first + kPanelColumns);
    if (t.cols > kPanelColumns) {
      out.line();
      out.line(panelLine(t, first, last));
    }
    std::string& b = out.buf();
    b += t.labelHeader;
    for (int j = first; j < last; ++j) appendCell(b, t.column(j), t.width);
    out.endLine();
    for (int i = 0; i < t.rows; ++i) {
      std::string& r = out.buf();
      t.label(r, i);
      for (int j = first; j < last; ++j) {
        double v = t.value(i, j);
        if (std::isfinite(v))
          appendFixedCell(r, v, t.decimals, t.width);
        else
          appendCell(r, t.missing, t.width);
      }
      out.endLine();
    }
  }
}

std::string labelled(const std::string& label, double v, int decimals) {
  return label + ": " + fixed(v, decimals);
}

// Row labels: the stimulus number and its name.
const char* kStimulusHeader = "  Stim Name      ";
void appendStimulusLabel(std::string& out, const Control& c, int s) {
  std::string num = std::to_string(s + 1);
  for (std::size_t i = num.size(); i < 6; ++i) out += ' ';
  out += num;
  out += ' ';
  padRight(out, stimulusName(c, s), 10);
}

const char* kObserverHeader = "Observer";
void appendObserverLabel(std::string& out, int o) {
  std::string n = observerName(o);
  for (std::size_t i = n.size(); i < 8; ++i) out += ' ';
  out += n;
}

Table stimulusByObserver(const Control& c, const std::vector<int>& stim,
                         const std::vector<int>& obs) {
  Table t;
  t.rows = static_cast<int>(stim.size());
  t.cols = static_cast<int>(obs.size());
  t.labelHeader = kStimulusHeader;
  t.label = [&c, &stim](std::string& out, int i) {
    appendStimulusLabel(out, c, stim[static_cast<std::size_t>(i)]);
  };
  t.column = [&obs](int j) {
    return j < static_cast<int>(obs.size()) ? observerName(obs[static_cast<std::size_t>(j)])
                                            : std::string("Mean");
  };
  t.what = "observers";
  return t;
}

std::vector<int> allIndices(Eigen::Index n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
  return v;
}

std::string trimNumber(double v) {
  std::string s = fixed(v, 4);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

std::string ruleText(const std::optional<double>& v) {
  return v ? trimNumber(*v) : "off";
}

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

void noteObservers(Notes& notes, const Analysis& a, bool lsr) {
  const auto& ko = a.removals.keptObservers;
  std::string sd0, slope;
  for (std::size_t j = 0; j < ko.size(); ++j) {
    const ObserverStats& st = a.observers[static_cast<std::size_t>(ko[j])];
    if (!(st.n > 1 && st.sd > 0)) sd0 += " " + observerName(ko[j]);
    if (lsr && !std::isfinite(a.lsrSlope[j])) slope += " " + observerName(ko[j]);
  }
  if (!sd0.empty() && !lsr)
    notes.add(
        "z-scores cannot be computed for observers with fewer than two ratings or a "
        "standard deviation of 0:" +
        sd0 + ".");
  if (!slope.empty())
    notes.add(
        "least squares ratings cannot be computed for observers whose fit on the group "
        "mean has a slope of 0 or fewer than two points:" +
        slope + ".");
}

void displayMatrix(Sink& out, const Control& c, const Analysis& a, int display) {
  heading(out, display);
  Notes notes;
  const auto& ks = a.removals.keptStimuli;
  const auto& ko = a.removals.keptObservers;
  Table t = stimulusByObserver(c, ks, ko);
  t.cols += 1;  // the stimulus means close the table
  t.closing = "Mean";
  const int no = static_cast<int>(ko.size());
  const bool isLsr = display == 10 || display == 12;
  const bool isBase = display == 11 || display == 12;
  const std::vector<double>& offset = isLsr ? a.baselineLsr : a.baselineZ;
  t.value = [&, no](int i, int j) -> double {
    const StimulusStats& st = a.stimuli[static_cast<std::size_t>(i)];
    if (j == no)
      return isBase ? (isLsr ? st.baselineLsr : st.baselineZ) : (isLsr ? st.meanLsr : st.meanZ);
    double v = isLsr ? a.lsr(i, j) : a.z(i, j);
    return isBase ? v - offset[static_cast<std::size_t>(j)] : v;
  };
  t.decimals = 3;
  t.width = 8;
  if (isBase) {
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
  noteObservers(notes, a, isLsr);
  notes.add(kDotNote);
  notes.write(out);
}

void displayRaw(Sink& out, const Control& c, const Analysis& a, int display) {
  heading(out, display);
  std::vector<int> stim, obs;
  if (display == 1) {
    stim = allIndices(a.ratings.rows());
    obs = allIndices(a.ratings.cols());
  } else {
    bool removed = a.removals.keptObservers.size() != static_cast<std::size_t>(c.observers) ||
                   a.removals.keptStimuli.size() != static_cast<std::size_t>(c.stimuli);
    if (!removed) {
      out.line("Nothing was removed; the ratings are those of display 1.");
      return;
    }
    stim = a.removals.keptStimuli;
    obs = a.removals.keptObservers;
  }
  Table t = stimulusByObserver(c, stim, obs);
  t.width = std::max<int>(6, static_cast<int>(c.outMissing.size()));
  t.decimals = 0;
  t.missing = c.outMissing;
  t.value = [&](int i, int j) {
    return a.ratings(stim[static_cast<std::size_t>(i)], obs[static_cast<std::size_t>(j)]);
  };
  writeTable(out, t);
  out.line();
  out.line("Note: missing ratings are shown as " + c.outMissing + ".");
}

void display3(Sink& out, const Analysis& a) {
  heading(out, 3);
  Notes notes;
  const Agreement& g = a.agreement;
  const auto& ko = a.removals.keptObservers;
  out.line("Stimuli rated by every remaining observer: " + std::to_string(a.completeRows.size()));
  out.line("Observers: " + std::to_string(ko.size()));
  out.line(labelled("Mean inter-observer correlation", g.meanR, 4));
  out.line(alphaLine(g.alpha, a.alphaInterval));
  out.line(labelled("Standardized alpha", g.standardizedAlpha, 4));
  out.line(labelled("Mean square between stimuli", g.msBetweenStimuli, 4));
  out.line(labelled("Mean square within stimuli", g.msWithinStimuli, 4));
  out.line(labelled("Mean square between observers", g.msBetweenObservers, 4));
  out.line(labelled("Mean square residual", g.msResidual, 4));
  const char* iccNames[6] = {"ICC(1,1)", "ICC(2,1)", "ICC(3,1)",
                             "ICC(1,k)", "ICC(2,k)", "ICC(3,k)"};
  for (std::size_t i = 0; i < 6; ++i) out.line(iccLine(iccNames[i], g.icc[i], a.iccTests.icc[i]));
  out.line(krippendorffLine(a.krippendorff));
  out.line(pairwiseLine(a.pairwise));
  const bool haveComplete = a.completeRows.size() >= 2 && ko.size() >= 2;
  for (const auto& n : agreementNotes(a.iccTests, haveComplete, a.krippendorff, a.pairwise))
    notes.add(n);
  if (!haveComplete) {
    out.line();
    notes.add(kDotNote);
    notes.write(out);
    return;
  }
  out.line();
  out.line("Observer  Item-rest r  Alpha if deleted");
  std::string zeroVar;
  for (std::size_t j = 0; j < ko.size(); ++j) {
    std::string& b = out.buf();
    appendObserverLabel(b, ko[j]);
    appendFixedCell(b, g.itemRest(static_cast<Eigen::Index>(j)), 4, 12);
    appendFixedCell(b, g.alphaIfDeleted(static_cast<Eigen::Index>(j)), 4, 17);
    out.endLine();
    if (!g.hasSpread(static_cast<Eigen::Index>(j))) zeroVar += " " + observerName(ko[j]);
  }
  if (!zeroVar.empty())
    notes.add("observers who gave the same rating to every such stimulus have no correlations:" +
              zeroVar + ".");
  if (ko.size() < 3) notes.add("alpha if deleted needs at least three observers.");
  out.line();
  out.line("Correlations among observers (stimuli rated by every remaining observer)");
  Table t;
  t.rows = t.cols = static_cast<int>(ko.size());
  t.labelHeader = kObserverHeader;
  t.label = [&ko](std::string& s, int i) {
    appendObserverLabel(s, ko[static_cast<std::size_t>(i)]);
  };
  t.column = [&ko](int j) { return observerName(ko[static_cast<std::size_t>(j)]); };
  // The matrix is symmetric: a panel's columns are rows of it, made a block of rows at a
  // time from the standardized ratings, so that it is never held whole.
  const Eigen::Index k = static_cast<Eigen::Index>(ko.size());
  const Eigen::Index blockRows = correlationBlockRows(k);
  Eigen::MatrixXd block;
  Eigen::Index blockFirst = 0;
  t.value = [&](int i, int j) {
    if (block.size() == 0 || j < blockFirst || j >= blockFirst + block.rows()) {
      blockFirst = j / blockRows * blockRows;
      block = correlationRows(a.standardized, g, blockFirst, std::min(blockRows, k - blockFirst));
    }
    return block(j - blockFirst, i);
  };
  t.decimals = 4;
  t.width = 7;
  t.what = "observers";
  writeTable(out, t);
  notes.add(kDotNote);
  notes.write(out);
}

void display4(Sink& out, const Control& c, const Analysis& a) {
  heading(out, 4);
  Notes notes;
  const auto& ks = a.removals.keptStimuli;
  out.line(std::string(kStimulusHeader) +
           "Condition     N     Mean   Median       SD   Mean Z Mean LSR   Base Z Base LSR");
  for (std::size_t i = 0; i < ks.size(); ++i) {
    const StimulusStats& st = a.stimuli[i];
    std::string& b = out.buf();
    appendStimulusLabel(b, c, ks[i]);
    b += ' ';
    padRight(b, st.condition >= 0 ? c.conditions[static_cast<std::size_t>(st.condition)].name : "-",
             10);
    appendCell(b, std::to_string(st.n), 4);
    for (double v : {st.mean, st.median, st.sd, st.meanZ, st.meanLsr, st.baselineZ, st.baselineLsr})
      appendFixedCell(b, v, 3, 8);
    out.endLine();
  }
  noteObservers(notes, a, false);
  noteObservers(notes, a, true);
  if (a.baselineRows.empty())
    notes.add(
        "no analysed stimulus lies in the baseline condition; the baseline-adjusted "
        "values cannot be computed.");
  notes.add(kDotNote);
  notes.write(out);
}

void display5(Sink& out, const Control& c, const Analysis& a) {
  heading(out, 5);
  const auto& ks = a.removals.keptStimuli;
  const auto& ko = a.removals.keptObservers;
  std::vector<int> values(c.outScale.begin(), c.outScale.begin() + c.responses);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::string& h = out.buf();
  h += kStimulusHeader;
  for (int v : values) appendCell(h, std::to_string(v), 6);
  appendCell(h, "Missing", 7);
  out.endLine();
  // Every stimulus's counts, made walking the ratings a column at a time.
  const std::size_t width = values.size() + 1;
  std::vector<long> all(ks.size() * width, 0);
  for (int o : ko)
    for (std::size_t i = 0; i < ks.size(); ++i) {
      long* counts = all.data() + i * width;
      double x = a.ratings(ks[i], o);
      if (!std::isfinite(x)) {
        ++counts[width - 1];
        continue;
      }
      auto it = std::lower_bound(values.begin(), values.end(), static_cast<int>(x));
      ++counts[static_cast<std::size_t>(it - values.begin())];
    }
  std::vector<long> total(width, 0);
  for (std::size_t i = 0; i < ks.size(); ++i) {
    const long* counts = all.data() + i * width;
    std::string& b = out.buf();
    appendStimulusLabel(b, c, ks[i]);
    for (std::size_t k = 0; k < width; ++k) {
      appendCell(b, std::to_string(counts[k]), k + 1 < width ? 6 : 7);
      total[k] += counts[k];
    }
    out.endLine();
  }
  std::string& b = out.buf();
  padRight(b, " Total", 17);
  for (std::size_t k = 0; k < total.size(); ++k)
    appendCell(b, std::to_string(total[k]), k + 1 < total.size() ? 6 : 7);
  out.endLine();
}

void correlationTable(Sink& out, const Eigen::MatrixXd& r) {
  std::string& h = out.buf();
  padRight(h, "", 9);
  for (int m = 0; m < MeasureCount; ++m) appendCell(h, kMeasureNames[m], 8);
  out.endLine();
  for (int i = 0; i < MeasureCount; ++i) {
    std::string& b = out.buf();
    padRight(b, kMeasureNames[i], 9);
    for (int j = 0; j < MeasureCount; ++j) appendFixedCell(b, r(i, j), 4, 8);
    out.endLine();
  }
}

void display6(Sink& out, const Analysis& a) {
  heading(out, 6);
  out.line("Correlations across the " + std::to_string(a.stimuli.size()) +
           " analysed stimuli (pairs of computed values)");
  correlationTable(out, columnCorrelations(measureMatrix(a)));
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

void display7(Sink& out, const Control& c, const Analysis& a) {
  heading(out, 7);
  std::string& h = out.buf();
  padRight(h, "Condition ", 11);
  for (int m = 0; m < MeasureCount; ++m) appendCell(h, kMeasureNames[m], 8);
  out.endLine();
  for (std::size_t k = 0; k < c.conditions.size(); ++k) {
    std::string& b = out.buf();
    padRight(b, c.conditions[k].name, 11);
    for (int m = 0; m < MeasureCount; ++m)
      appendFixedCell(b, a.conditionMeans(static_cast<Eigen::Index>(k), m), 3, 8);
    out.endLine();
  }
  out.line();
  if (c.conditions.size() < 3) {
    out.line("Note: correlations across conditions need 3 or more conditions; there " +
             std::string(c.conditions.size() == 1 ? "is 1." : "are 2."));
    return;
  }
  out.line("Correlations across the " + std::to_string(c.conditions.size()) + " conditions");
  correlationTable(out, columnCorrelations(a.conditionMeans));
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

std::vector<double> column(const Eigen::MatrixXd& m, Eigen::Index j) {
  return std::vector<double>(m.col(j).data(), m.col(j).data() + m.rows());
}

void display8(Sink& out, const Control& c, const Analysis& a) {
  heading(out, 8);
  const Eigen::MatrixXd m = measureMatrix(a);
  const Eigen::MatrixXd r = columnCorrelations(m);
  int shown = 0;
  for (int i = 0; i < MeasureCount; ++i)
    for (int j = i + 1; j < MeasureCount; ++j) {
      if (!std::isfinite(r(i, j)) || !(r(i, j) < c.threshold)) continue;
      ++shown;
      out.line();
      out.line(std::string(kMeasureNames[j]) + " against " + kMeasureNames[i] +
               " (r = " + fixed(r(i, j), 4) + ")");
      out.buf() += scattergram(column(m, i), column(m, j), kMeasureNames[i], kMeasureNames[j]);
    }
  if (shown == 0)
    out.line("No pair of measures correlates below the threshold " + trimNumber(c.threshold) + ".");
}

void display13(Sink& out, const Analysis& a) {
  heading(out, 13);
  const Pca& p = a.pca;
  out.line("Observers in the components: " + std::to_string(a.pcaObservers.size()) +
           "; stimuli rated by all of them: " + std::to_string(a.completeRows.size()));
  if (p.eigenvalues.size() == 0) {
    out.line();
    out.line(
        "Note: components need at least two observers with some spread over at least two "
        "stimuli rated by every remaining observer.");
    return;
  }
  out.line("Component  Eigenvalue  Proportion  Cumulative  Kept");
  const double total = p.eigenvalues.sum();
  double cum = 0;
  for (Eigen::Index i = 0; i < p.eigenvalues.size(); ++i) {
    cum += p.eigenvalues(i);
    std::string& b = out.buf();
    appendCell(b, std::to_string(i + 1), 8);
    appendFixedCell(b, p.eigenvalues(i), 4, 11);
    appendFixedCell(b, p.eigenvalues(i) / total, 4, 11);
    appendFixedCell(b, cum / total, 4, 11);
    appendCell(b, i < p.kept ? "yes" : "", 5);
    out.endLine();
  }
  if (a.pcaObservers.size() < a.removals.keptObservers.size()) {
    out.line();
    out.line(
        "Note: observers who gave the same rating to every stimulus in the components are "
        "left out of them.");
  }
}

void display14(Sink& out, const Analysis& a) {
  heading(out, 14);
  const auto& ko = a.removals.keptObservers;
  const auto& po = a.pcaObservers;
  if (a.pca.kept == 0) {
    out.line("No component is kept.");
    return;
  }
  out.line(
      "Loadings: eigenvector times the square root of the eigenvalue; each component's "
      "sign makes its loadings sum to a positive number.");
  Table t;
  t.rows = static_cast<int>(po.size());
  t.cols = a.pca.kept;
  t.labelHeader = kObserverHeader;
  t.label = [&](std::string& s, int i) {
    appendObserverLabel(s, ko[static_cast<std::size_t>(po[static_cast<std::size_t>(i)])]);
  };
  t.column = [](int j) { return "C" + std::to_string(j + 1); };
  t.value = [&](int i, int j) { return a.pca.loadings(i, j); };
  t.decimals = 4;
  t.width = 8;
  t.what = "components";
  writeTable(out, t);
}

void display15(Sink& out, const Control& c, const Analysis& a) {
  heading(out, 15);
  if (a.pca.kept == 0) {
    out.line("No component is kept.");
    return;
  }
  out.line(
      "Scores by the regression method (mean 0, standard deviation 1), for the stimuli "
      "rated by every remaining observer.");
  const auto& ks = a.removals.keptStimuli;
  Table t;
  t.rows = static_cast<int>(a.completeRows.size());
  t.cols = a.pca.kept;
  t.labelHeader = kStimulusHeader;
  t.label = [&](std::string& s, int i) {
    appendStimulusLabel(s, c,
                        ks[static_cast<std::size_t>(a.completeRows[static_cast<std::size_t>(i)])]);
  };
  t.column = [](int j) { return "C" + std::to_string(j + 1); };
  t.value = [&](int i, int j) { return a.scores(i, j); };
  t.decimals = 3;
  t.width = 8;
  t.what = "components";
  writeTable(out, t);
}

void componentScatter(Sink& out, const Eigen::MatrixXd& m, int kept, int display) {
  heading(out, display);
  if (kept < 2) {
    out.line("Scattergrams need at least two kept components; " + std::to_string(kept) +
             (kept == 1 ? " is" : " are") + " kept.");
    return;
  }
  for (int k = 1; k < kept; ++k) {
    out.line();
    out.line("Component " + std::to_string(k + 1) + " against component 1");
    out.buf() += scattergram(column(m, 0), column(m, k), "C1", "C" + std::to_string(k + 1));
  }
}

void display18(Sink& out, const Analysis& a) {
  heading(out, 18);
  if (a.pca.kept == 0) {
    out.line("No component is kept.");
    return;
  }
  out.line("Correlations of the component scores with the stimulus measures, over the " +
           std::to_string(a.completeRows.size()) + " stimuli rated by every remaining observer");
  const Eigen::MatrixXd m = measureMatrix(a);
  std::string& h = out.buf();
  padRight(h, "Component", 9);
  for (int j = 0; j < MeasureCount; ++j) appendCell(h, kMeasureNames[j], 8);
  out.endLine();
  std::vector<double> sc(a.completeRows.size()), me(a.completeRows.size());
  for (int k = 0; k < a.pca.kept; ++k) {
    std::string& b = out.buf();
    padRight(b, "C" + std::to_string(k + 1), 9);
    for (int j = 0; j < MeasureCount; ++j) {
      for (std::size_t i = 0; i < a.completeRows.size(); ++i) {
        sc[i] = a.scores(static_cast<Eigen::Index>(i), k);
        me[i] = m(a.completeRows[i], j);
      }
      appendFixedCell(b, pairwiseCorrelation(sc.data(), me.data(), static_cast<int>(sc.size())), 4,
                      8);
    }
    out.endLine();
  }
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

void display19(Sink& out, const Analysis& a) {
  heading(out, 19);
  out.line("Over the " + std::to_string(a.removals.keptStimuli.size()) +
           " analysed stimuli; the correlation with the group is with the mean of the other "
           "remaining observers.");
  out.line("Observer     N  Missing     Mean       SD      Min      Max    Range  r group  Status");
  for (std::size_t o = 0; o < a.observers.size(); ++o) {
    const ObserverStats& st = a.observers[o];
    std::string& b = out.buf();
    appendObserverLabel(b, static_cast<int>(o));
    appendCell(b, std::to_string(st.n), 5);
    appendCell(b, std::to_string(st.missing), 8);
    for (double v : {st.mean, st.sd, st.min, st.max, st.range}) appendFixedCell(b, v, 3, 8);
    appendFixedCell(b, st.rGroup, 4, 8);
    b += "  ";
    b += a.removals.observer[o].empty() ? "kept" : "removed: " + a.removals.observer[o];
    out.endLine();
  }
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

// Saved output: comma-separated. A missing raw rating is the output scale's missing text
// (off the scale); a computed value that is missing is an empty field, since the missing
// text could be read as a value (-1 is a plausible z-score).
void csvField(std::string& out, std::string_view s) {
  if (s.find_first_of(",\"") == std::string_view::npos) {
    out += s;
    return;
  }
  out += '"';
  for (char ch : s) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

void csvNumber(std::string& out, double v, int decimals, const std::string& missing) {
  out += ',';
  if (std::isfinite(v))
    appendFixed(out, v, decimals);
  else
    csvField(out, missing);
}

void savedMatrix(Sink& out, const Control& c, const std::vector<int>& stim,
                 const std::vector<int>& obs, bool withMean,
                 const std::function<double(int, int)>& value, int decimals,
                 const std::string& missing) {
  std::string& h = out.buf();
  h += "Stimulus,Name";
  for (int o : obs) h += "," + observerName(o);
  if (withMean) h += ",Mean";
  out.endLine();
  const int cols = static_cast<int>(obs.size()) + (withMean ? 1 : 0);
  // A line runs across the observers, the matrices behind the values down the stimuli: the
  // values of a few lines are gathered a column at a time, then written line by line.
  constexpr int kLines = 16;
  const int rows = static_cast<int>(stim.size());
  std::vector<double> block(static_cast<std::size_t>(kLines) * static_cast<std::size_t>(cols));
  for (int i0 = 0; i0 < rows; i0 += kLines) {
    const int i1 = std::min(rows, i0 + kLines);
    for (int j = 0; j < cols; ++j)
      for (int i = i0; i < i1; ++i)
        block[static_cast<std::size_t>(i - i0) * static_cast<std::size_t>(cols) +
              static_cast<std::size_t>(j)] = value(i, j);
    for (int i = i0; i < i1; ++i) {
      std::string& b = out.buf();
      b += std::to_string(stim[static_cast<std::size_t>(i)] + 1);
      b += ',';
      csvField(b, stimulusName(c, stim[static_cast<std::size_t>(i)]));
      const double* line =
          block.data() + static_cast<std::size_t>(i - i0) * static_cast<std::size_t>(cols);
      for (int j = 0; j < cols; ++j) csvNumber(b, line[j], decimals, missing);
      out.endLine();
    }
  }
}

}  // namespace

std::string scattergram(const std::vector<double>& x, const std::vector<double>& y,
                        const std::string& xName, const std::string& yName) {
  constexpr int W = 60, H = 20;
  std::vector<std::pair<double, double>> pts;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (std::isfinite(x[i]) && std::isfinite(y[i])) pts.emplace_back(x[i], y[i]);
  if (pts.empty()) return "(no pairs of computed values to plot)\n";
  double x0 = pts[0].first, x1 = x0, y0 = pts[0].second, y1 = y0;
  for (auto [px, py] : pts) {
    x0 = std::min(x0, px);
    x1 = std::max(x1, px);
    y0 = std::min(y0, py);
    y1 = std::max(y1, py);
  }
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
    int col = static_cast<int>(std::lround((px - x0) / (x1 - x0) * (W - 1)));
    int row = static_cast<int>(std::lround((y1 - py) / (y1 - y0) * (H - 1)));
    ++count[static_cast<std::size_t>(row * W + col)];
  }
  std::string s;
  s += "Vertical: " + yName + "; horizontal: " + xName +
       "; * one point, 2-9 that many, # more than 9\n";
  for (int row = 0; row < H; ++row) {
    std::string label;
    if (row == 0 || row == H - 1 || row == H / 2) label = fixed(y1 - (y1 - y0) * row / (H - 1), 3);
    for (std::size_t i = label.size(); i < 10; ++i) s += ' ';
    s += label;
    s += " |";
    for (int col = 0; col < W; ++col) {
      int n = count[static_cast<std::size_t>(row * W + col)];
      s += n == 0 ? ' ' : n == 1 ? '*' : n <= 9 ? static_cast<char>('0' + n) : '#';
    }
    s += "|\n";
  }
  s += std::string(11, ' ') + "+" + std::string(W, '-') + "+\n";
  std::string lo = fixed(x0, 3), mid = fixed((x0 + x1) / 2, 3), hi = fixed(x1, 3);
  std::string axis(12 + W, ' ');
  axis.replace(12, lo.size(), lo);
  std::size_t midPos = 12 + W / 2 - mid.size() / 2;
  axis.replace(midPos, mid.size(), mid);
  std::size_t hiPos = 12 + W - hi.size();
  axis.replace(hiPos, hi.size(), hi);
  while (!axis.empty() && axis.back() == ' ') axis.pop_back();
  s += axis + "\n";
  std::string name(12 + W / 2 - xName.size() / 2, ' ');
  s += name + xName + "\n";
  return s;
}

void writeReport(std::ostream& os, const Control& c, const Analysis& a,
                 const std::function<void(int)>& displayDone) {
  Sink out(os);
  writeTitleBlock(out, c, a);
  for (int d = 1; d <= 19; ++d) {
    if (!c.shown(d)) continue;
    switch (d) {
      case 1:
      case 2:
        displayRaw(out, c, a, d);
        break;
      case 3:
        display3(out, a);
        break;
      case 4:
        display4(out, c, a);
        break;
      case 5:
        display5(out, c, a);
        break;
      case 6:
        display6(out, a);
        break;
      case 7:
        display7(out, c, a);
        break;
      case 8:
        display8(out, c, a);
        break;
      case 13:
        display13(out, a);
        break;
      case 14:
        display14(out, a);
        break;
      case 15:
        display15(out, c, a);
        break;
      case 16:
        componentScatter(out, a.pca.loadings, a.pca.kept, 16);
        break;
      case 17:
        componentScatter(out, a.scores, a.pca.kept, 17);
        break;
      case 18:
        display18(out, a);
        break;
      case 19:
        display19(out, a);
        break;
      default:
        displayMatrix(out, c, a, d);
    }
    if (displayDone) {
      out.flush();
      displayDone(d);
    }
  }
}

void writeSavedOutput(std::ostream& os, const Control& c, const Analysis& a) {
  Sink out(os);
  const auto& ks = a.removals.keptStimuli;
  const auto& ko = a.removals.keptObservers;
  const int no = static_cast<int>(ko.size());
  for (int d = 1; d <= 19; ++d) {
    if (!c.saved(d)) continue;
    out.line("[display " + std::to_string(d) + "] " + kDisplayNames[d - 1]);
    if (d == 1 || d == 2) {
      std::vector<int> stim = d == 1 ? allIndices(a.ratings.rows()) : ks;
      std::vector<int> obs = d == 1 ? allIndices(a.ratings.cols()) : ko;
      savedMatrix(
          out, c, stim, obs, false,
          [&](int i, int j) {
            return a.ratings(stim[static_cast<std::size_t>(i)], obs[static_cast<std::size_t>(j)]);
          },
          0, c.outMissing);
    } else if (d == 4) {
      out.line("Stimulus,Name,Condition,N,Mean,Median,SD,Mean Z,Mean LSR,Base Z,Base LSR");
      for (std::size_t i = 0; i < ks.size(); ++i) {
        const StimulusStats& st = a.stimuli[i];
        std::string& b = out.buf();
        b += std::to_string(ks[i] + 1);
        b += ',';
        csvField(b, stimulusName(c, ks[i]));
        b += ',';
        csvField(b, st.condition >= 0 ? c.conditions[static_cast<std::size_t>(st.condition)].name
                                      : std::string());
        b += ',' + std::to_string(st.n);
        for (double v :
             {st.mean, st.median, st.sd, st.meanZ, st.meanLsr, st.baselineZ, st.baselineLsr})
          csvNumber(b, v, 3, std::string());
        out.endLine();
      }
    } else {
      const bool isLsr = d == 10 || d == 12;
      const bool isBase = d == 11 || d == 12;
      const std::vector<double>& offset = isLsr ? a.baselineLsr : a.baselineZ;
      savedMatrix(
          out, c, ks, ko, true,
          [&](int i, int j) -> double {
            const StimulusStats& st = a.stimuli[static_cast<std::size_t>(i)];
            if (j == no)
              return isBase ? (isLsr ? st.baselineLsr : st.baselineZ)
                            : (isLsr ? st.meanLsr : st.meanZ);
            double v = isLsr ? a.lsr(i, j) : a.z(i, j);
            return isBase ? v - offset[static_cast<std::size_t>(j)] : v;
          },
          3, std::string());
    }
    out.line();
  }
}

}  // namespace scorva
