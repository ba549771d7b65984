#include "wizard/Wizard.h"

#include "app/MainLogic.h"

namespace tabrix {

void attachWizard(MainLogic&) {}
void ShowPage(MainLogic&) {}
void ToolbarClick(MainLogic&, const std::string&) {}
bool SummaryArrivalCheck(MainLogic&) { return false; }
std::string BuildSummary(MainLogic&) { return {}; }

}  // namespace tabrix
