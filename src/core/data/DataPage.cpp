#include "data/DataPage.h"

#include "app/MainLogic.h"

namespace tabrix {

void attachDataPage(MainLogic&) {}
void OpenDataCommand(MainLogic&) {}
void ChangeMissingValueCommand(MainLogic&) {}
void FillGrid(MainLogic&) {}
int gridDataRows(const MainLogic&) { return 0; }
int gridDataCols(const MainLogic&) { return 0; }
std::string gridCellText(const MainLogic&, int, int) { return {}; }
std::string gridRowHeading(const MainLogic&, int) { return {}; }
std::string gridColHeading(const MainLogic&, int) { return {}; }
std::string gridSelectionText(const MainLogic&) { return {}; }

}  // namespace tabrix
