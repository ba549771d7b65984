#pragma once
// The parameter pages: editing rules, validation, output and PCA options, form binding,
// example and clearing.
#include <optional>
#include <string>

#include "app/Outcome.h"

namespace tabrix {

class AppContext;
struct MainForm;
struct PcaForm;

void attachParamRules(AppContext& app);

// The first failing check's message, or nothing when the page is complete.
std::optional<std::string> firstValidationFailure(const MainForm& form);
// Shows the first failure in the error box; true when all checks pass.
bool ValidateParameters(AppContext& app);

void ResetParameters(AppContext& app);
void LoadExample(AppContext& app);
// Click of btnSample: LoadExample as one command.
Outcome ExampleCommand(AppContext& app);

// Copies the page into the state; false at the first failing conversion.
bool GetParameters(AppContext& app);
// Copies the state into the page; false when a check value outside 0..2 stopped it.
bool PutParameters(AppContext& app);

// The PCA options dialog's fields, creating the dialog hidden when it does not exist.
PcaForm& pcaDialog(AppContext& app);
// Click of btnPCA: create if needed, then show or raise.
void showPcaDialog(AppContext& app);
// The dialog's own close control: destroy without storing.
void closePcaDialog(AppContext& app);

}  // namespace tabrix
