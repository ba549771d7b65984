// SPDX-License-Identifier: GPL-3.0-or-later
// What a run will take, estimated from the counts on the control file before any work:
// the report's size display by display, the saved-output file's size and the memory at
// the run's peak. The counts as read bound those after the removals, so the figures are
// upper bounds (within a few percent).
#pragma once

#include "control.hpp"
#include "displays/catalogue.hpp"

#include <array>
#include <optional>
#include <string>

namespace scorva {

// The shape of a run that the estimates follow.
struct RunShape {
  double s, o, cells, rank, kept, rawWidth;
  explicit RunShape(const Control& c);
};

// A stimuli-by-observers table in panels of ten columns: every panel repeats the row
// labels (17 characters) and has a heading line and a panel line.
double tableBytes(double rows, double cols, double cellWidth);

struct WorkEstimate {
  // Indexed by display number; [0] the title block.
  std::array<double, displays::kDisplayCount + 1> displayBytes{};
  double reportBytes = 0;
  double savedBytes = 0;
  double memoryBytes = 0;
};

// resultsFile: the run also writes the results file (--json).
WorkEstimate estimateWork(const Control& c, bool resultsFile = false);

// Memory the machine can still give a process: MemAvailable from /proc/meminfo, else the
// free physical pages; nothing when neither can be read.
std::optional<double> availableMemory();

// "3.4 GB", "250 MB", "12 kB" (powers of 1000, as file managers show sizes).
std::string sizeText(double bytes);

// A report larger than this gets a warning line on standard error and in the report.
inline constexpr double kLargeReportBytes = 1e9;

}  // namespace scorva
