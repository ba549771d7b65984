// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text report and the saved-output file.
#pragma once

#include "analysis.hpp"
#include "control.hpp"

#include <functional>
#include <ostream>
#include <string>

namespace scorva {

// Writes the title block and every display whose flag is set.
// displayDone, when given, is called after each display with its number (its text handed
// to the stream); beforeDisplay, when given, before each display with its number.
void writeReport(std::ostream& out, const Control& c, const Analysis& a,
                 const std::function<void(int)>& displayDone = {},
                 const std::function<void(int)>& beforeDisplay = {});

// Writes one block per display whose flag is 2.
void writeSavedOutput(std::ostream& out, const Control& c, const Analysis& a);

// A text scattergram of 60 columns by 20 rows with both axes labelled; pairs with a
// value that is not finite are left out.
std::string scattergram(const std::vector<double>& x, const std::vector<double>& y,
                        const std::string& xName, const std::string& yName);

}  // namespace scorva
