#pragma once
// The Data page: the missing value, choosing the data file, the grid with Transpose,
// copy and print.
#include <string>

namespace tabrix {

class MainLogic;

void attachDataPage(MainLogic& app);

// Click of btnOpenData (also Enter in missingValue).
void OpenDataCommand(MainLogic& app);
// Click of btnMissVal.
void ChangeMissingValueCommand(MainLogic& app);
// Redraws the grid and the counts in the orientation of vTransposedSwitch.
void FillGrid(MainLogic& app);

// What the grid shows, in grid coordinates (row 0 / column 0 are the headings).
int gridDataRows(const MainLogic& app);
int gridDataCols(const MainLogic& app);
std::string gridCellText(const MainLogic& app, int row, int col);
std::string gridRowHeading(const MainLogic& app, int row);
std::string gridColHeading(const MainLogic& app, int col);
// The selection text: tab between cells, CR between rows, no headings.
std::string gridSelectionText(const MainLogic& app);

}  // namespace tabrix
