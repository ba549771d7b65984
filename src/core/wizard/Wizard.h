#pragma once
// Wizard navigation, the Summary page and the window layout arithmetic.
#include <string>

namespace tabrix {

class AppContext;

void attachWizard(AppContext& app);

// Shows the page of vFormNum and its status text.
void ShowPage(AppContext& app);
// ButtonClick of the toolbar by key ("Open", "Save", "Back", "Forward", "Help").
void ToolbarClick(AppContext& app, const std::string& key);
// The arrival check of the Summary page; true when the parameters were accepted.
bool SummaryArrivalCheck(AppContext& app);
// The summary text, LF line ends.
std::string BuildSummary(AppContext& app);

// Help > Instructions (also the toolbar's Help): the overlay in front of the pages.
void ShowInstructions(AppContext& app);
// Click of btnPrtSum: the printer dialog, then the summary or its selection.
void PrintSummary(AppContext& app);

}  // namespace tabrix
