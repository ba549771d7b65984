// SPDX-License-Identifier: GPL-3.0-or-later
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
// Shows the first failure in the error box: Refused with its message, or Done when all
// checks pass.
Outcome validateParameters(AppContext& app);

void resetParameters(AppContext& app);
void loadExample(AppContext& app);
// Click of btnSample: loadExample as one command.
Outcome exampleCommand(AppContext& app);

// Copies the page into the state; false at the first failing conversion.
bool getParameters(AppContext& app);
// Copies the state into the page; false when a check value outside 0..2 stopped it.
bool putParameters(AppContext& app);

// The PCA options dialog's fields, creating the dialog hidden when it does not exist.
PcaForm& pcaDialog(AppContext& app);
// Click of btnPCA: create if needed, then show or raise.
void showPcaDialog(AppContext& app);
// The dialog's own close control: destroy without storing.
void closePcaDialog(AppContext& app);

}  // namespace tabrix
