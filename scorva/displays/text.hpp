// SPDX-License-Identifier: GPL-3.0-or-later
// What the displays' text writers share: the buffered sink, the notes under a display, the
// paneled tables, the row labels and the saved-output file's comma-separated fields.
#pragma once

#include "analysis.hpp"
#include "control.hpp"
#include "numtext.hpp"

#include <cstddef>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace scorva::displays {

// Collects the text in one buffer and hands it to the stream in large pieces.
class Sink {
 public:
  explicit Sink(std::ostream& os) : os_(os) { b_.reserve(kChunk + 4096); }
  ~Sink() { flush(); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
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
  void write(Sink& out) const;

 private:
  std::set<std::string> seen_;
  std::vector<std::string> list_;
};

inline constexpr const char* kRule =
    "================================================================================";
inline constexpr const char* kDotNote =
    "'.' marks a missing rating or a value that cannot be computed.";

std::string observerName(int o);
// The first ten characters of the stimulus's name, blanks after them dropped.
std::string stimulusName(const Control& c, int s);
void padRight(std::string& out, std::string_view s, std::size_t width);
std::string labelled(const std::string& label, double v, int decimals);
// A number with at most four decimals and no trailing zeros.
std::string trimNumber(double v);

// The display's heading: a rule, "Display N. Name", a rule.
void heading(Sink& out, int display);

// A rows x columns table split into panels of ten columns, each row led by its label.
struct Table {
  int rows = 0, cols = 0;
  int width = 8;  // of each cell
  int decimals = 3;
  std::string labelHeader;                       // over the row labels
  std::function<void(std::string&, int)> label;  // appends the row label
  std::function<std::string(int)> column;        // column heading
  std::function<double(int, int)> value;         // NaN prints as `missing`
  // When given, fills rows first .. first + count - 1 of column j in place of `value`.
  std::function<void(int j, int first, int count, double* to)> columnValues;
  std::string missing = ".";
  std::string what = "columns";  // named in the panel line
  std::string closing;           // a last column that is not one of `what` (the Mean), if any
};

void writeTable(Sink& out, const Table& t);

// Row labels: the stimulus number and its name; the observer's name.
inline constexpr const char* kStimulusHeader = "  Stim Name      ";
void appendStimulusLabel(std::string& out, const Control& c, int s);
inline constexpr const char* kObserverHeader = "Observer";
void appendObserverLabel(std::string& out, int o);

// A table of the given stimuli (rows) by the given observers (columns).
Table stimulusByObserver(const Control& c, const std::vector<int>& stim,
                         const std::vector<int>& obs);

std::vector<int> allIndices(Eigen::Index n);

// The notes on observers without z-scores (or, for lsr, without least squares ratings).
void noteObservers(Notes& notes, const Analysis& a, bool lsr);

// A six-by-six table of the stimulus measures' correlations.
void correlationTable(Sink& out, const Eigen::MatrixXd& r);

std::vector<double> column(const Eigen::MatrixXd& m, Eigen::Index j);

// Asks the memory for values first .. first + count - 1 ahead of their use: a run a few
// cache lines long, too short for the processor to find on its own.
inline void prefetchRun(const double* first, std::ptrdiff_t count) {
  for (std::ptrdiff_t k = 0; k < count; k += 8) __builtin_prefetch(first + k);
}

// Saved output: comma-separated. A missing raw rating is the output scale's missing text
// (off the scale); a computed value that is missing is an empty field, since the missing
// text could be read as a value (-1 is a plausible z-score).
void csvField(std::string& out, std::string_view s);
void csvNumber(std::string& out, double v, int decimals, const std::string& missing);
// Fills the values of column j (an observer, or the Mean after them) for the rows first ..
// first + count - 1 (places in the list of stimuli) into `to`.
using ColumnValues = std::function<void(int j, int first, int count, double* to)>;
void savedMatrix(Sink& out, const Control& c, const std::vector<int>& stim,
                 const std::vector<int>& obs, bool withMean, const ColumnValues& column,
                 int decimals, const std::string& missing);

}  // namespace scorva::displays
