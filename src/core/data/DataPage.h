// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Data page: the missing value, choosing the data file, the grid with Transpose,
// copy and print.
//
// How a view shows the grid: it reads the counts and texts through the functions below,
// never Ratings cell by cell, and resets itself whenever app.grid.refilled is called (after
// every import, re-import and Transpose; app.grid.generation moves at the same time). It
// keeps app.grid's selection (row1..col2, currentRow, currentCol; grid data coordinates, 1
// based) up to date, because Copy and Print Selected read it from there. A right button
// pressed over the grid (MouseDown of MSFlexGrid1 with button 2) calls
// app.grid.popupRequested(x, y): the view opens the mnuCopy pop-up menu at that place and
// its items click mnuCopySel / mnuPrintSel. Other buttons call nothing.
#include <string>

#include "app/Outcome.h"

namespace tabrix {

class AppContext;

void attachDataPage(AppContext& app);

// Click of btnOpenData (also Enter in missingValue): Refused for a path or name the engine
// cannot take and the user did not let Tabrix shorten, a file that is not a rating file, or
// a dialog cancelled; Failed for a rename or a read that did not work. A box has said why,
// but on Cancel.
Outcome openDataCommand(AppContext& app);
// The data file chosen in that dialog (or named from outside it) opened as the dialog's
// choice is; Done once it is the analysis's data file (it then heads the recent files).
Outcome openDataFile(AppContext& app, const std::string& path);
// Click of btnTranspose: the grid read the other way round.
Outcome transposeCommand(AppContext& app);
// Click of btnMissVal.
void changeMissingValueCommand(AppContext& app);
// Redraws the grid and the counts in the orientation of vTransposedSwitch.
void fillGrid(AppContext& app);
// The counts and the grid's view state for the current orientation, without telling the
// views: after an import (redrawn false) or by fillGrid (redrawn true).
void resetGrid(AppContext& app, bool redrawn);

// What the grid shows, in grid coordinates (row 0 / column 0 are the headings). Cells past
// the end of a short line are empty in either orientation (missing ratings, 9999, in the
// matrix).
int gridDataRows(const AppContext& app);
int gridDataCols(const AppContext& app);
std::string gridCellText(const AppContext& app, int row, int col);
std::string gridRowHeading(const AppContext& app, int row);
std::string gridColHeading(const AppContext& app, int col);
// The selection text: tab between cells, CR between rows, no headings; the current cell
// when no range is selected.
std::string gridSelectionText(const AppContext& app);

// Click of mnuCopySel, mnuPrintSel and mnuPrtSetup.
void copySelected(AppContext& app);
void printSelected(AppContext& app);
void printSetup(AppContext& app);

}  // namespace tabrix
