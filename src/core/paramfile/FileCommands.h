#pragma once
// The File menu: New, Open, Save, Save As, Exit.
#include <string>

#include "app/Outcome.h"

namespace tabrix {

class AppContext;

void attachFileCommands(AppContext& app);
// Each command is Done, Refused (validation, a question answered No, a file that is not a
// parameter file, or a dialog cancelled) or Failed (a file not read or written, or a fault,
// which leaves everything as it was).
Outcome FileNew(AppContext& app);
Outcome FileOpen(AppContext& app);
// The parameter file chosen in File > Open's dialog (or named from outside it) read into
// the analysis; Done once it is, and it then heads the recent files.
Outcome OpenParamFile(AppContext& app, const std::string& path);
Outcome FileSave(AppContext& app);
Outcome FileSaveAs(AppContext& app);
Outcome FileExit(AppContext& app);

}  // namespace tabrix
