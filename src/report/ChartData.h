// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The charts of a run, built from its results.
#include <vector>

#include "report/Chart.h"
#include "report/results/RunResults.h"

namespace tabrix {

// Every chart the run's results allow, in a fixed order; a chart whose display is off or
// whose data is too thin comes with its reason.
std::vector<Chart> buildCharts(const results::RunResults& results);

}  // namespace tabrix
