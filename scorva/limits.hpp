// What a run will take, estimated from the counts on the control file before any work:
// the report's size display by display, the saved-output file's size and the memory at
// the run's peak. The counts as read bound those after the removals, so the figures are
// upper bounds (within a few percent).
#pragma once

#include "control.hpp"

#include <array>
#include <optional>
#include <string>

namespace scorva {

struct WorkEstimate {
  std::array<double, 20> displayBytes{};  // indexed by display number; [0] the title block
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
