#pragma once
// The File menu: New, Open, Save, Save As, Exit.
#include <string>

namespace tabrix {

class AppContext;

void attachFileCommands(AppContext& app);
void FileNew(AppContext& app);
// What Open did: took the file into the page, or stopped (a box said why, except on Cancel).
enum class OpenOutcome { Taken, Cancelled, Unreadable, Refused };
OpenOutcome FileOpen(AppContext& app);
// The parameter file chosen in File > Open's dialog (or named from outside it) read into
// the analysis; Taken once it is, and it then heads the recent files.
OpenOutcome OpenParamFile(AppContext& app, const std::string& path);
void FileSave(AppContext& app);
void FileSaveAs(AppContext& app);
void FileExit(AppContext& app);

}  // namespace tabrix
