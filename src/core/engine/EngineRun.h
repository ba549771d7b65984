#pragma once
// Running the engine: the saved-output check, the start, the wait, the report.
#include <cstdint>
#include <string>

namespace tabrix {

class AppContext;

// The engine's place: beside the running program.
std::string enginePath(AppContext& app);

// True when no saved-output file is in the way (any more); asks before deleting one.
bool deleteIfExists(AppContext& app);

// Waits for a started process, polling every 100 ms while the window handles its events.
// Returns the exit code (negative when it died of a signal or could not be observed).
int waitOnProgram(AppContext& app, std::int64_t id);

// Stops an engine this program started (the program is closing while it runs).
void stopRunningEngine(AppContext& app);

}  // namespace tabrix
