#include "paramfile/ParamFile.h"

#include "app/AnalysisState.h"

namespace tabrix {

void writeParamFile(const AnalysisState&, std::ostream&) {}
WriteResult WriteOutFile(const AnalysisState& st, const std::string& path) {
  return writeFileAtomically(path, [&](std::ostream& out) { writeParamFile(st, out); });
}
void readParamFile(AnalysisState&, std::istream&) {}
bool ReadInFile(AnalysisState&, const std::string&) { return false; }

}  // namespace tabrix
