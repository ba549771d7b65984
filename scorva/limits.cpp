#include "limits.hpp"

#include "agreement.hpp"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace scorva {

namespace {

// A stimuli-by-observers table in panels of ten columns: every panel repeats the row
// labels (17 characters) and has a heading line and a panel line.
double tableBytes(double rows, double cols, double cellWidth) {
  const double panels = std::ceil(cols / 10);
  return rows * cols * (cellWidth + 1) + panels * (rows * 18 + 40 + 10 * (cellWidth + 1));
}

}  // namespace

namespace {

// The shape of a run that the estimates follow.
struct RunShape {
  double s, o, cells, rank, kept, rawWidth;
  explicit RunShape(const Control& c)
      : s(c.stimuli),
        o(c.observers),
        cells(s * o),
        rank(std::min(s, o)),
        kept(c.components ? std::min<double>(std::max(0, *c.components), rank) : rank),
        rawWidth(std::max<double>(6, static_cast<double>(c.outMissing.size()))) {}
};

// One shown display's bytes in the report.
double displayBytes(int d, const Control& c, const RunShape& r) {
  const double s = r.s, o = r.o, kept = r.kept;
  double b = 400;
  switch (d) {
    case 1:
    case 2:
      b += tableBytes(s, o, r.rawWidth);
      break;
    case 3:
      b += 40 * o + tableBytes(o, o, 7);
      break;
    case 4:
      b += 110 * s;
      break;
    case 5:
      b += (s + 1) * (20 + 7 * (c.responses + 1));
      break;
    case 9:
    case 10:
    case 11:
    case 12:
      b += tableBytes(s, o + 1, 8);
      break;
    case 13:
      b += 60 * o;
      break;
    case 14:
      b += tableBytes(o, kept, 8);
      break;
    case 15:
      b += tableBytes(s, kept, 8);
      break;
    case 16:
    case 17:
      b += 1700 * std::max(0.0, kept - 1);
      break;
    case 18:
      b += 70 * kept;
      break;
    case 19:
      b += 130 * o;
      break;
    default:
      b += 4000;
  }
  return b;
}

double savedBytes(const Control& c, const RunShape& r) {
  double bytes = 0;
  if (c.savedName.empty()) return bytes;
  for (int d = 1; d <= 19; ++d) {
    if (!c.saved(d)) continue;
    if (d == 1 || d == 2) bytes += r.cells * 3 + r.s * 20 + r.o * 7;
    if (d == 4) bytes += r.s * 80;
    if (d >= 9) bytes += (r.cells + r.s) * 7 + r.s * 20 + r.o * 7;
  }
  return bytes;
}

// The results file is written a display at a time: the largest display's values as a
// document tree (about 32 bytes a value), beside the ratings the analysis keeps; display
// 3's observer matrix is made and written a block of rows at a time, as for the report.
double resultsFileMemory(const Control& c, const RunShape& r) {
  const double s = r.s, o = r.o, cells = r.cells, kept = r.kept;
  double results = 0;
  for (int d = 1; d <= 19; ++d) {
    if (!c.shown(d)) continue;
    double values = 0, block = 0;
    if (d == 1 || d == 2) values = cells;
    if (d == 3) {
      values = 3 * o;  // the observer table
      block = 8 * o * static_cast<double>(correlationBlockRows(static_cast<Eigen::Index>(o)));
    }
    if (d >= 9 && d <= 12) values = cells;
    if (d == 14) values = o * kept;
    if (d == 15) values = s * kept;
    results = std::max(results, cells * 24 + 32 * values + block);
  }
  return results;
}

// Peak memory: the data file's integers and the ratings while they are mapped; then the
// ratings, the kept ratings and the standardized complete ones side by side, with the
// components' matrices (the smaller of the two correlation forms, about three copies),
// their vectors and scores; a base for the program and the buffers.
double peakMemory(const Control& c, const RunShape& r, bool resultsFile) {
  const double mapping = r.cells * (4 + 8);
  double analysing = r.cells * 24 + 3 * 8 * r.rank * r.rank + 8 * r.kept * (2 * r.o + r.s);
  // Display 3's pairwise correlations over incomplete ratings: three more copies.
  if (c.shown(3)) analysing += r.cells * 24;
  const double results = resultsFile ? resultsFileMemory(c, r) : 0;
  return std::max({mapping, analysing, results}) + 30e6;
}

}  // namespace

WorkEstimate estimateWork(const Control& c, bool resultsFile) {
  WorkEstimate w;
  const RunShape r(c);
  w.displayBytes[0] = 2000 + 100 * (r.o + r.s);  // the title block with every removal
  for (int d = 1; d <= 19; ++d)
    if (c.shown(d)) w.displayBytes[static_cast<std::size_t>(d)] = displayBytes(d, c, r);
  for (double b : w.displayBytes) w.reportBytes += b;
  w.savedBytes = savedBytes(c, r);
  w.memoryBytes = peakMemory(c, r, resultsFile);
  return w;
}

std::optional<double> availableMemory() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("MemAvailable:", 0) == 0) {
      std::istringstream fields(line.substr(13));
      double kb = 0;
      if (fields >> kb) return kb * 1024;
    }
  const long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) return double(pages) * double(size);
  return std::nullopt;
}

std::string sizeText(double bytes) {
  const char* units[] = {"bytes", "kB", "MB", "GB", "TB"};
  int u = 0;
  while (bytes >= 1000 && u < 4) {
    bytes /= 1000;
    ++u;
  }
  char text[32];
  std::snprintf(text, sizeof text, u == 0 || bytes >= 10 ? "%.0f %s" : "%.1f %s", bytes, units[u]);
  return text;
}

}  // namespace scorva
