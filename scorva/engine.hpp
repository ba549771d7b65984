// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the engine: control file in, report out, saved-output file beside.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace scorva {

struct RunOptions {
  // Folder against which a relative data path is read and into which the saved-output
  // file is written; empty means the working folder.
  std::string folder;
  // --list-displays: print the display catalogue and read nothing.
  bool listDisplays = false;
  // Read and check the control and data files only: no analysis, no report, no saved output.
  bool checkOnly = false;
  // The texts of --components and --min-eigenvalue, when given.
  std::optional<std::string> components, minEigenvalue;
  // --json: the results file to write beside the report (read against `folder` when
  // relative); empty for none.
  std::string jsonPath;
  // The open control file, so that a saved-output name that is the control file itself
  // can be refused; -1 when there is none to compare.
  int controlFd = -1;
  // Progress lines on err while the engine works.
  bool progress = false;
  // The memory the machine can still give; the system's figure when not set.
  std::function<std::optional<double>()> availableMemory;
};

// Reads the command line (argv[1..]) into options; returns an error text, empty on success.
std::string parseArguments(int argc, const char* const* argv, RunOptions& options);

// Returns the exit status: 0 done, every file whole; 2 the analysis refused for a fault in
// the control or data file, an argument or an output name (reported on err and, unless only
// checking, as the report, which is whole); 1 the report, the saved-output file or the
// results file could not be written whole (then neither of the two files was named).
int run(std::istream& control, std::ostream& report, std::ostream& err,
        const RunOptions& options = {});

}  // namespace scorva
