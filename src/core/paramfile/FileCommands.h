#pragma once
// The File menu: New, Open, Save, Save As, Exit.
#include <string>

namespace tabrix {

class MainLogic;

void attachFileCommands(MainLogic& app);
void FileNew(MainLogic& app);
void FileOpen(MainLogic& app);
// The parameter file chosen in File > Open's dialog (or named from outside it) read into
// the analysis; false when it could not be read (a box said so). It then heads the recent
// files.
bool OpenParamFile(MainLogic& app, const std::string& path);
void FileSave(MainLogic& app);
void FileSaveAs(MainLogic& app);
void FileExit(MainLogic& app);

}  // namespace tabrix
