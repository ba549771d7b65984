// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the engine: the saved-output check, the start, its end, the report.
#include <cstdint>
#include <string>

namespace tabrix {

class AppContext;

// The engine's place: beside the running program.
std::string enginePath(AppContext& app);

// True when no saved-output file is in the way (any more); asks before deleting one.
bool deleteIfExists(AppContext& app);

// Stops an engine this program started (the program is closing while it runs): nothing
// more of the run is shown.
void stopRunningEngine(AppContext& app);

// The progress window's Cancel: stops the engine; its end removes what the run wrote so far
// and says so.
void cancelEngineRun(AppContext& app);

}  // namespace tabrix
