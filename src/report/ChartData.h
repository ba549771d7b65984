#pragma once
// The charts of a run, built from its results file.
#include <QJsonObject>
#include <vector>

#include "report/Chart.h"

namespace tabrix {

// Every chart the run's results allow, in a fixed order; a chart whose display is off or
// whose data is too thin comes with its reason.
std::vector<Chart> buildCharts(const QJsonObject& results);

// The two-sided 95% quantile of Student's t with DF degrees of freedom.
double tQuantile975(int df);

}  // namespace tabrix
