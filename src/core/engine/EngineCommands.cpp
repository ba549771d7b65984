#include "engine/EngineCommands.h"

#include "app/MainLogic.h"

namespace tabrix {

void attachEngineCommands(MainLogic&) {}
void CommitDataPage(MainLogic&) {}
void writeEngineData(const AnalysisState&, std::ostream&) {}
RunFileOutcome WriteRunFile(MainLogic&) { return RunFileOutcome::WriteFailed; }
bool FileExists(const std::string&) { return false; }
RunOutcome RunCommand(MainLogic&, bool) { return RunOutcome::Refused; }
void RunFileCommand(MainLogic&, bool) {}

}  // namespace tabrix
