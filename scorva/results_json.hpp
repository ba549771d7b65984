// SPDX-License-Identifier: GPL-3.0-or-later
// Every figure of a run as JSON, for scripts: numbers as numbers, missing values as null.
#pragma once

#include "analysis.hpp"
#include "control.hpp"

#include <functional>
#include <ostream>

namespace scorva {

// The version of the layout below; a reader refuses a version it does not know.
inline constexpr const char* kResultsSchema = "scorva-results/1";

// Writes the title block, the removals and each display that is switched on; calls
// beforeDisplay (when given) with a display's number before writing it.
void writeResultsJson(std::ostream& out, const Control& c, const Analysis& a,
                      const std::function<void(int display)>& beforeDisplay = {});

}  // namespace scorva
