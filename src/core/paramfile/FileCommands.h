// SPDX-License-Identifier: GPL-3.0-or-later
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
Outcome fileNew(AppContext& app);
Outcome fileOpen(AppContext& app);
// The parameter file chosen in File > Open's dialog (or named from outside it) read into
// the analysis; Done once it is, and it then heads the recent files.
Outcome openParamFile(AppContext& app, const std::string& path);
Outcome fileSave(AppContext& app);
Outcome fileSaveAs(AppContext& app);
Outcome fileExit(AppContext& app);

}  // namespace tabrix
