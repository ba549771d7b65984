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

// Whether a chart has something to draw. Charts without data are listed with their reason
// but never exported, printed or put into the PDF and HTML.
bool hasData(const Chart& chart);
// The reason a chart is not drawn, as a sentence ("Nothing to draw." when none is given).
QString notDrawnReason(const Chart& chart);
// One line naming the charts not drawn and why ("Not drawn: Scree plot (...); ..."), or
// nothing when every chart has data.
QString notDrawnLine(const std::vector<Chart>& charts);

}  // namespace tabrix
