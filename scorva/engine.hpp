// One run of the engine: control file in, report out, saved-output file beside.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace scorva {

struct RunOptions {
  // Folder against which a relative data path is read and into which the saved-output
  // file is written; empty means the working folder.
  std::string folder;
};

// Returns the exit status: 0 done, 2 a fault in the control or data file (reported on
// err and at the top of the report), 1 the saved-output file could not be written.
int run(std::istream& control, std::ostream& report, std::ostream& err,
        const RunOptions& options = {});

// Writes text to path whole or not at all: a temporary file in the same folder, flushed
// and checked, then renamed over the target. Returns an error text, empty on success.
std::string writeFileAtomically(const std::string& path, const std::string& text);

}  // namespace scorva
