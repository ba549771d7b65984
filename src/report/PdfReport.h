// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole report as PDF through Qt's printing, on portrait pages of the locale's paper
// (A4, or Letter where inches are the measure) with a running header (title, data file,
// date) and "page N of M": the text report in a monospaced font sized to its longest line
// (down to a readable smallest, then long lines wrapped with a mark), then the charts that
// have data, two to a page, drawn by the charts' own code, and a line naming those not
// drawn. The report is read line by line (once for its shape, once to count the pages, once
// for them), so neither it nor the PDF is held whole.
#include <QString>
#include <functional>
#include <vector>

#include "report/ChartDrawing.h"

namespace tabrix {

struct PdfOutcome {
  bool ok = false;
  bool cancelled = false;
  QString error;  // the path and the reason, as a sentence
  int pages = 0;
};

// Called now and then with the share done (0 to 1); false stops the export.
using ExportProgress = std::function<bool(double)>;

// Written whole or not at all: an earlier file at PATH stays as it was when this fails or
// is stopped.
PdfOutcome writePdfReport(const QString& path, const QString& reportPath,
                          const std::vector<Chart>& charts, const ExportProgress& progress = {});

}  // namespace tabrix
