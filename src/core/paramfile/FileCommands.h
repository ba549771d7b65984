#pragma once
// The File menu: New, Open, Save, Save As, Exit.
#include <string>

namespace tabrix {

class MainLogic;

void attachFileCommands(MainLogic& app);
void FileNew(MainLogic& app);
// What Open did: took the file into the page, or stopped (a box said why, except on Cancel).
enum class OpenOutcome { Taken, Cancelled, Unreadable, Refused };
OpenOutcome FileOpen(MainLogic& app);
// The parameter file chosen in File > Open's dialog (or named from outside it) read into
// the analysis; Taken once it is, and it then heads the recent files.
OpenOutcome OpenParamFile(MainLogic& app, const std::string& path);
void FileSave(MainLogic& app);
void FileSaveAs(MainLogic& app);
void FileExit(MainLogic& app);

}  // namespace tabrix
