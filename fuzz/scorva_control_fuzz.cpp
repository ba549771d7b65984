// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the engine's control-file reader: it either reads a control
// whose counts the rest of the engine can rely on, or throws an InputError; nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "control.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const scorva::Control c = scorva::readControl(in);
    if (c.observers < 1 || c.stimuli < 1 || c.responses < 1) std::abort();
    if (static_cast<int>(c.outScale.size()) < c.responses) std::abort();
    if (static_cast<int>(c.inScale.size()) < c.responses) std::abort();
    if (c.conditions.empty() || c.conditions.size() > 5) std::abort();
    for (const auto& cd : c.conditions)
      if (cd.from < 1 || cd.to > c.stimuli || cd.from > cd.to) std::abort();
    if (!c.names.empty() && static_cast<int>(c.names.size()) != c.stimuli) std::abort();
    for (int o : c.excludedObservers)
      if (o < 1 || o > c.observers) std::abort();
    for (int s : c.excludedStimuli)
      if (s < 1 || s > c.stimuli) std::abort();
  } catch (const scorva::InputError&) {
    // the expected refusal, with its message
  }
  return 0;
}
