#pragma once
// Wizard navigation, the Summary page and the window layout arithmetic.
#include <string>

namespace tabrix {

class MainLogic;

void attachWizard(MainLogic& app);

// Shows the page of vFormNum and its status text.
void ShowPage(MainLogic& app);
// ButtonClick of the toolbar by key ("Open", "Save", "Back", "Forward", "Help").
void ToolbarClick(MainLogic& app, const std::string& key);
// The arrival check of the Summary page; true when the parameters were accepted.
bool SummaryArrivalCheck(MainLogic& app);
// The summary text, LF line ends.
std::string BuildSummary(MainLogic& app);

// Help > Instructions (also the toolbar's Help): the overlay in front of the pages.
void ShowInstructions(MainLogic& app);
// Click of btnPrtSum: the printer dialog, then the summary or its selection.
void PrintSummary(MainLogic& app);

}  // namespace tabrix
