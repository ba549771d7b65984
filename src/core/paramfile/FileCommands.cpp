#include "paramfile/FileCommands.h"

#include "app/MainLogic.h"

namespace tabrix {

void attachFileCommands(MainLogic&) {}
void FileNew(MainLogic&) {}
void FileOpen(MainLogic&) {}
void FileSave(MainLogic&) {}
void FileSaveAs(MainLogic&) {}
void FileExit(MainLogic&) {}

}  // namespace tabrix
