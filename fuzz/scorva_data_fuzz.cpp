// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the engine's data-file reader. The first two bytes give the
// counts the control file would promise (1 to 64 stimuli and observers); the rest is the
// file, written to a temporary path because the reader takes a path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control.hpp"
#include "datafile.hpp"

namespace {
std::string scratchPath() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/scorva-data-fuzz-" +
         std::to_string(static_cast<long>(getpid())) + ".dat";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int stimuli = data[0] % 64 + 1;
  const int observers = data[1] % 64 + 1;
  static const std::string path = scratchPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 2, 1, size - 2, f);
  std::fclose(f);
  try {
    const scorva::RawData d = scorva::readDataFile(path, "fuzz.dat", stimuli, observers);
    if (d.stimuli != stimuli || d.observers != observers) std::abort();
    if (d.values.size() != static_cast<std::size_t>(stimuli) * observers) std::abort();
    for (int v : d.values)
      if (v < -9999 || v > 99999) std::abort();
  } catch (const scorva::InputError&) {
    // the expected refusal
  }
  std::remove(path.c_str());
  return 0;
}
