#pragma once
// The File menu: New, Open, Save, Save As, Exit.
namespace tabrix {

class MainLogic;

void attachFileCommands(MainLogic& app);
void FileNew(MainLogic& app);
void FileOpen(MainLogic& app);
void FileSave(MainLogic& app);
void FileSaveAs(MainLogic& app);
void FileExit(MainLogic& app);

}  // namespace tabrix
