// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the parameter file reader. Whatever it reads must survive a
// round trip: written out and read back, the same state writes the same bytes again. A file
// that Open takes gives a file that Open takes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/AnalysisState.h"
#include "paramfile/ParamFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  tabrix::AnalysisState first;
  tabrix::readParamFile(first, in);
  std::ostringstream written;
  tabrix::writeParamFile(first, written);

  std::istringstream back(written.str());
  tabrix::AnalysisState second;
  tabrix::readParamFile(second, back);
  std::ostringstream rewritten;
  tabrix::writeParamFile(second, rewritten);
  if (written.str() != rewritten.str()) std::abort();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (tabrix::paramFileFault(bytes).empty() && !tabrix::paramFileFault(written.str()).empty()) {
    std::abort();
  }
  return 0;
}
