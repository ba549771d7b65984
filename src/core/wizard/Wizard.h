// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wizard navigation, the Summary page and the window layout arithmetic.
#include <string>

#include "app/Outcome.h"

namespace tabrix {

class AppContext;

void attachWizard(AppContext& app);

// Shows the page of vFormNum and its status text.
void showPage(AppContext& app);
// The toolbar's buttons.
enum class ToolbarButton { Open, Save, Back, Forward, Help };
// ButtonClick of the toolbar. Forward from the Data page is Failed when the engine data file
// could not be written (the page stays); Forward to the Summary page is
// Refused when the parameters were not accepted, Failed when the default parameter file
// could not be written.
Outcome toolbarClick(AppContext& app, ToolbarButton button);
// The arrival check of the Summary page: Refused when the parameters were not accepted
// (the page stays), Failed when they were but the default parameter file could not be
// written.
Outcome summaryArrivalCheck(AppContext& app);
// The message for the first whole-number field of the parameter pages whose text does not
// fit 16 bits (what makes copying the page into the state fail).
std::string integerFieldFailure(AppContext& app);
// The summary text, LF line ends.
std::string buildSummary(AppContext& app);

// Help > Instructions (also the toolbar's Help): the overlay in front of the pages.
void showInstructions(AppContext& app);
// Click of btnPrtSum: the printer dialog, then the summary or its selection.
void printSummary(AppContext& app);

}  // namespace tabrix
