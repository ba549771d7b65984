#pragma once
// The parameter file: 100 lines, text items in double quotes, integer items bare, CR LF.
#include <istream>
#include <ostream>
#include <string>

#include "app/AtomicFile.h"

namespace tabrix {

struct AnalysisState;

void writeParamFile(const AnalysisState& st, std::ostream& out);
// Writes the file whole, replacing the target atomically.
WriteResult WriteOutFile(const AnalysisState& st, const std::string& path);

// Reads items into the members; a failed read leaves its member as it was.
void readParamFile(AnalysisState& st, std::istream& in);
// False when the file could not be opened (no member changes then).
bool ReadInFile(AnalysisState& st, const std::string& path);

}  // namespace tabrix
