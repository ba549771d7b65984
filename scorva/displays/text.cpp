// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/text.hpp"

#include "displays/catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scorva::displays {

namespace {

// Ten columns make a panel; this count also sizes the reused row buffer and the value array in
// writeTable.
constexpr int kPanelColumns = 10;

// The line above a panel: which of the columns it holds, the closing column not counted.
std::string panelLine(const Table& t, int first, int last) {
  // The closing column is not counted. With 12 columns and closing "Mean", counted is 11, and the
  // panel 10 to 12 reads "(observers 11 to 11 of 11, and the Mean column)". With 11 columns, the
  // panel 10 to 11 has first equal to counted and reads "(the Mean column)".
  const int counted = t.cols - (t.closing.empty() ? 0 : 1);
  const bool closes = !t.closing.empty() && last == t.cols;
  if (first >= counted) return "(the " + t.closing + " column)";
  std::string s = "(" + t.what + " " + std::to_string(first + 1) + " to " +
                  std::to_string(std::min(last, counted)) + " of " + std::to_string(counted);
  if (closes) s += ", and the " + t.closing + " column";
  return s + ")";
}

}  // namespace

// An empty list writes nothing, not even the blank separating line.
void Notes::write(Sink& out) const {
  if (list_.empty()) return;
  out.line();
  for (const auto& s : list_) out.line("Note: " + s);
}

std::string observerName(int o) {
  return "O" + std::to_string(o + 1);
}

// Without names every stimulus gets an empty name; with names, s must index within them.
std::string stimulusName(const Control& c, int s) {
  if (c.names.empty()) return "";
  std::string n = c.names[static_cast<std::size_t>(s)].substr(0, 10);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// Never truncates: a string longer than width is appended whole and gets no padding.
void padRight(std::string& out, std::string_view s, std::size_t width) {
  out += s;
  for (std::size_t i = s.size(); i < width; ++i) out += ' ';
}

void heading(Sink& out, int display) {
  out.line();
  out.line(kRule);
  out.line("Display " + std::to_string(display) + ". " + displayName(display));
  out.line(kRule);
}

void writeTable(Sink& out, const Table& t) {
  // Returns before any heading, so a panel line or header is never written for an empty table.
  if (t.rows == 0 || t.cols == 0) {
    out.line("(nothing to show)");
    return;
  }
  // The row labels are made once for every panel, the values of a panel gathered a column
  // at a time (the matrices behind them run down the rows), and each row is made whole
  // in a buffer of its own before it joins the text.
  std::vector<std::string> labels(static_cast<std::size_t>(t.rows));
  std::size_t longest = 0;
  for (int i = 0; i < t.rows; ++i) {
    t.label(labels[static_cast<std::size_t>(i)], i);
    longest = std::max(longest, labels[static_cast<std::size_t>(i)].size());
  }
  // Bytes set aside per cell: the wider of width and kFixedRoom, one separator, 16 more, and the
  // missing text.
  const std::size_t cell =
      static_cast<std::size_t>(std::max(t.width, kFixedRoom) + 1 + 16) + t.missing.size();
  // Allocated once and reused for every row of every panel: the longest label plus ten cells.
  std::string row(longest + static_cast<std::size_t>(kPanelColumns) * cell, ' ');
  // Column-major: column j of the current panel starts at j * rows, so each column is filled as
  // one contiguous run.
  std::vector<double> values(static_cast<std::size_t>(t.rows) * kPanelColumns);
  for (int first = 0; first < t.cols; first += kPanelColumns) {
    const int last = std::min(t.cols, first + kPanelColumns);
    const int n = last - first;
    // A single-panel table gets no panel line.
    if (t.cols > kPanelColumns) {
      out.line();
      out.line(panelLine(t, first, last));
    }
    // The header row goes straight into the sink's buffer: the label header, then one heading per
    // column of this panel.
    std::string& b = out.buf();
    b += t.labelHeader;
    for (int j = first; j < last; ++j) appendCell(b, t.column(j), t.width);
    out.endLine();
    for (int j = 0; j < n; ++j) {
      double* column =
          values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(t.rows);
      // A bulk column filler takes precedence over value and fills all rows of the column in one
      // call.
      if (t.columnValues)
        t.columnValues(first + j, 0, t.rows, column);
      else
        for (int i = 0; i < t.rows; ++i) column[i] = t.value(i, first + j);
    }
    for (int i = 0; i < t.rows; ++i) {
      const std::string& label = labels[static_cast<std::size_t>(i)];
      char* const start = row.data();
      std::memcpy(start, label.data(), label.size());
      char* p = start + label.size();
      // Passing values + i with stride rows walks row i across the panel. With 5 rows, row 2 reads
      // values[2], values[7], values[12], and so on.
      p = putFixedCells(p, values.data() + i, static_cast<std::size_t>(t.rows), n, t.decimals,
                        t.width, t.missing);
      // Only the bytes written this row (up to p) are appended; anything left in the buffer from a
      // longer earlier row is ignored.
      out.buf().append(start, static_cast<std::size_t>(p - start));
      out.endLine();
    }
  }
}

std::string labelled(const std::string& label, double v, int decimals) {
  return label + ": " + fixed(v, decimals);
}

// Row labels: the stimulus number and its name.
void appendStimulusLabel(std::string& out, const Control& c, int s) {
  // Numbers are 1-based and right-aligned in six places. For example, s = 8 gives "     9 "
  // followed by the name padded to ten, which lines up under kStimulusHeader.
  std::string num = std::to_string(s + 1);
  for (std::size_t i = num.size(); i < 6; ++i) out += ' ';
  out += num;
  out += ' ';
  padRight(out, stimulusName(c, s), 10);
}

// Right-aligned in eight places, so o = 2 gives "      O3" under "Observer".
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
  // The lambdas capture c, stim and obs by reference, so the Table must not be used after they are
  // gone.
  t.label = [&c, &stim](std::string& out, int i) {
    appendStimulusLabel(out, c, stim[static_cast<std::size_t>(i)]);
  };
  // An index at or past the end of obs is headed "Mean", so a caller that raises cols by one gets
  // a closing Mean column.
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
  // Zeros are stripped only after a decimal point, so "100" keeps its zeros. Stripping "2.5000"
  // leaves "2.5", and "3.0000" becomes "3." and then "3".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

void noteObservers(Notes& notes, const Analysis& a, bool lsr) {
  const auto& ko = a.removals.keptObservers;
  std::string sd0, slope;
  // a.observers is indexed by observer number (ko[j]), but lsrSlope is indexed by position j among
  // the kept observers.
  for (std::size_t j = 0; j < ko.size(); ++j) {
    const ObserverStats& st = a.observers[static_cast<std::size_t>(ko[j])];
    if (!(st.n > 1 && st.sd > 0)) sd0 += " " + observerName(ko[j]);
    if (lsr && !std::isfinite(a.lsrSlope[j])) slope += " " + observerName(ko[j]);
  }
  // The z-score note applies only to non-lsr displays, although sd0 is gathered either way.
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

void correlationTable(Sink& out, const Eigen::MatrixXd& r) {
  std::string& h = out.buf();
  // Nine blanks sit over the row names, then each measure name goes in a cell of width 8.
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

std::vector<double> column(const Eigen::MatrixXd& m, Eigen::Index j) {
  return std::vector<double>(m.col(j).data(), m.col(j).data() + m.rows());
}

void csvField(std::string& out, std::string_view s) {
  // Quoting is triggered only by a comma or a double quote; inside quotes each quote is doubled,
  // so a"b becomes "a""b".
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
  // Each number brings its own leading comma, so callers write the lead field first without one.
  out += ',';
  if (std::isfinite(v))
    appendFixed(out, v, decimals);
  else
    csvField(out, missing);
}

void savedMatrix(Sink& out, const Control& c, const std::vector<int>& stim,
                 const std::vector<int>& obs, bool withMean, const ColumnValues& column,
                 int decimals, const std::string& missing) {
  std::string& h = out.buf();
  h += "Stimulus,Name";
  for (int o : obs) h += "," + observerName(o);
  if (withMean) h += ",Mean";
  out.endLine();
  // The Mean, when asked for, is one more column after the observers.
  const int cols = static_cast<int>(obs.size()) + (withMean ? 1 : 0);
  // A line runs across the observers, the matrices behind the values down the stimuli: the
  // values of a few lines are gathered a column at a time (runs of each column long enough
  // for the memory to stream) and laid across into lines, then each line is made whole in a
  // buffer of its own.
  constexpr int kLines = 64, kTileColumns = 16;
  const int rows = static_cast<int>(stim.size());
  // Row-major: each of up to 64 lines holds all cols values, ready for putFixedFields to read
  // across.
  std::vector<double> block(static_cast<std::size_t>(kLines) * static_cast<std::size_t>(cols));
  // Column-major: column j - j0 of the tile starts at (j - j0) * 64.
  std::vector<double> tile(static_cast<std::size_t>(kLines) * kTileColumns);
  std::string missingField;
  csvField(missingField, missing);
  // The most bytes a single value's field is given: kFixedRoom, the comma, and the quoted missing
  // text.
  const std::size_t field = static_cast<std::size_t>(kFixedRoom) + 1 + missingField.size();
  std::string lead, line;
  for (int i0 = 0; i0 < rows; i0 += kLines) {
    const int i1 = std::min(rows, i0 + kLines);
    // Sixteen columns at a time into a tile, then across into the block's lines.
    for (int j0 = 0; j0 < cols; j0 += kTileColumns) {
      const int j1 = std::min(cols, j0 + kTileColumns);
      for (int j = j0; j < j1; ++j)
        column(j, i0, i1 - i0, tile.data() + static_cast<std::size_t>(j - j0) * kLines);
      for (int i = 0; i < i1 - i0; ++i) {
        double* to = block.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(cols);
        for (int j = j0; j < j1; ++j)
          to[j] = tile[static_cast<std::size_t>(j - j0) * kLines + static_cast<std::size_t>(i)];
      }
    }
    for (int i = i0; i < i1; ++i) {
      const int s = stim[static_cast<std::size_t>(i)];
      lead = std::to_string(s + 1);
      lead += ',';
      csvField(lead, stimulusName(c, s));
      // The line buffer only grows, so it is reused across rows with no reallocation once wide
      // enough.
      if (line.size() < lead.size() + static_cast<std::size_t>(cols) * field)
        line.resize(lead.size() + static_cast<std::size_t>(cols) * field);
      std::memcpy(line.data(), lead.data(), lead.size());
      char* p = line.data() + lead.size();
      p = putFixedFields(
          p, block.data() + static_cast<std::size_t>(i - i0) * static_cast<std::size_t>(cols), cols,
          decimals, missingField);
      // As in writeTable, only the bytes up to p are appended.
      out.buf().append(line.data(), static_cast<std::size_t>(p - line.data()));
      out.endLine();
    }
  }
}

}  // namespace scorva::displays
