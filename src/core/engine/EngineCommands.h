// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine job: the engine data file with the input defaults, the control file, running
// the engine and showing its report.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/AtomicFile.h"
#include "engine/ControlFile.h"
#include "engine/EngineDataFile.h"

namespace tabrix {

class AppContext;
struct AnalysisState;

void attachEngineCommands(AppContext& app);

// True when the path can be opened for reading now (an empty path or a folder: false).
bool fileExists(const std::string& path);

// Click of btnRun and btnRunFile. Run either ends at once (refused, or the engine could not
// be started) and returns its outcome, or starts the engine's check and returns Started:
// the rest happens from the event loop, with the progress window shown. Either way `ended`
// is called once with the outcome when the run is over (never with Started).
enum class RunOutcome { Done, Refused, EngineFailed, Cancelled, Started };
RunOutcome runCommand(AppContext& app, bool showReport = true,
                      std::function<void(RunOutcome)> ended = {});
void runFileCommand(AppContext& app, bool showEditor = true);

}  // namespace tabrix
