// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole report as one self-contained HTML file: the run's figures as HTML tables, the
// charts as inline SVG, the text report itself; no scripts, no external files.
#include <QString>
#include <optional>

#include "report/results/RunResults.h"

namespace tabrix {

struct HtmlOutcome {
  bool ok = false;
  QString error;  // the path and the reason, as a sentence
  int charts = 0;
  int tables = 0;
};

// Writes the HTML of the report at REPORTPATH to PATH, whole or not at all. RESULTS are the
// run's checked results (none: the text alone); NOTE, when set, says why there are no charts.
HtmlOutcome writeHtmlReport(const QString& path, const QString& reportPath,
                            const std::optional<results::RunResults>& results,
                            const QString& note = {});

}  // namespace tabrix
