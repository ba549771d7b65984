// SPDX-License-Identifier: GPL-3.0-or-later
#include "limits.hpp"

#include "agreement.hpp"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace scorva {

double tableBytes(double rows, double cols, double cellWidth) {
  const double panels = std::ceil(cols / 10);
  return rows * cols * (cellWidth + 1) + panels * (rows * 18 + 40 + 10 * (cellWidth + 1));
}

RunShape::RunShape(const Control& c)
    : s(c.stimuli),
      o(c.observers),
      cells(s * o),
      rank(std::min(s, o)),
      kept(c.components ? std::min<double>(std::max(0, *c.components), rank) : rank),
      rawWidth(std::max<double>(6, static_cast<double>(c.outMissing.size()))) {}

namespace {

double savedBytes(const Control& c, const RunShape& r) {
  double bytes = 0;
  if (c.savedName.empty()) return bytes;
  for (const displays::Display& d : displays::kDisplays)
    if (c.saved(d.number)) bytes += d.savedBytes(r);
  return bytes;
}

// The results file is written a display at a time: the largest display's values as a
// document tree, beside the ratings the analysis keeps.
double resultsFileMemory(const Control& c, const RunShape& r) {
  double results = 0;
  for (const displays::Display& d : displays::kDisplays)
    if (c.shown(d.number)) results = std::max(results, r.cells * 24 + d.resultsBytes(r));
  return results;
}

// Peak memory: the data file's integers and the ratings while they are mapped; then the
// ratings, the kept ratings and the standardized complete ones side by side, with the
// components' matrices (the smaller of the two correlation forms, about three copies),
// their vectors and scores; a base for the program and the buffers.
double peakMemory(const Control& c, const RunShape& r, bool resultsFile) {
  const double mapping = r.cells * (4 + 8);
  double analysing = r.cells * 24 + 3 * 8 * r.rank * r.rank + 8 * r.kept * (2 * r.o + r.s);
  // Display 3's pairwise correlations over incomplete ratings: three more copies; then,
  // once they are gone, the variance components: each rating with its two levels, the
  // stored sums per count of ratings (at most 64 MB) and the dense system of the smaller
  // factor.
  if (c.shown(displays::kAgreementDisplay)) {
    const double k = std::min(r.o, r.s);
    const double reml = r.cells * 16 + std::min(64.0 * 1024 * 1024, 8 * k * k * (k + 1)) +
                        3 * 8 * (k + 1) * (k + 1);
    analysing += std::max(r.cells * 24, reml);
  }
  const double results = resultsFile ? resultsFileMemory(c, r) : 0;
  return std::max({mapping, analysing, results}) + 30e6;
}

}  // namespace

WorkEstimate estimateWork(const Control& c, bool resultsFile) {
  WorkEstimate w;
  const RunShape r(c);
  w.displayBytes[0] = 2000 + 100 * (r.o + r.s);  // the title block with every removal
  for (const displays::Display& d : displays::kDisplays)
    if (c.shown(d.number)) w.displayBytes[static_cast<std::size_t>(d.number)] = d.reportBytes(c, r);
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
