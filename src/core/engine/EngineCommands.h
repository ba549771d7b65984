#pragma once
// The engine job: the engine data file with the input defaults, the control file, running
// the engine and showing its report.
#include <cstdint>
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

// Click of btnRun and btnRunFile.
enum class RunOutcome { Done, Refused, EngineFailed };
RunOutcome runCommand(AppContext& app, bool showReport = true);
void runFileCommand(AppContext& app, bool showEditor = true);

}  // namespace tabrix
