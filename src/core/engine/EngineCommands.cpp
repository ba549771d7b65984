/*
 * Engine commands taking a MainLogic that do nothing: every path reads as absent and every run as
 * refused.
 */
#include "engine/EngineCommands.h"

#include "app/MainLogic.h"

namespace tabrix {

void attachEngineCommands(MainLogic&) {}
bool FileExists(const std::string&) {
  return false;
}
RunOutcome RunCommand(MainLogic&, bool) {
  return RunOutcome::Refused;
}
void RunFileCommand(MainLogic&, bool) {}

}  // namespace tabrix
