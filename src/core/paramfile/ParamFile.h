// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parameter file: 100 lines, text items in double quotes, integer items bare, CR LF.
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "app/AtomicFile.h"

namespace tabrix {

struct AnalysisState;

void writeParamFile(const AnalysisState& st, std::ostream& out);
// Writes the file whole, replacing the target atomically.
WriteResult writeOutFile(const AnalysisState& st, const std::string& path,
                         FileJournal* journal = nullptr);

// The default parameter file beside the data, written on every arrival at the Summary page.
// An existing file that differs from the new bytes is kept as PATH~ (one generation) before
// it is replaced; a read-only one is never replaced.
struct DefaultParamSave {
  enum Kind { Written, Unchanged, ReadOnly, Failed } kind = Failed;
  bool keptPrevious = false;  // the previous file is now PATH~
  std::string error;          // for Failed: the reason, for a box naming the path
};
DefaultParamSave writeDefaultParamFile(const AnalysisState& st, const std::string& path,
                                       FileJournal* journal = nullptr);

// True when the file exists and may not be written: no write permission at all, or none
// for this user.
bool isReadOnlyFile(const std::string& path);

// Reads items into the members; a failed read leaves its member as it was.
void readParamFile(AnalysisState& st, std::istream& in);

// Whether bytes can be a parameter file: text without binary bytes, at least 100 lines,
// every integer item a whole number in 16 bits, every output flag 0, 1 or 2. Empty when
// they can; otherwise what is wrong ("not a Tabrix parameter file", or the line at fault).
std::string paramFileFault(std::string_view bytes);

struct ReadResult {
  bool ok = false;
  bool refused = false;  // read, but not a parameter file (error says why)
  std::string error;     // the reason, for a box naming the path
};

// Reads a whole parameter file into the members. A file that cannot be read, or that is
// not a parameter file, changes no member.
ReadResult readInFile(AnalysisState& st, const std::string& path);

}  // namespace tabrix
