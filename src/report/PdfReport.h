// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole report as PDF through Qt's printing: the text report page after page in a
// monospaced font (long lines carried on to the next), then one chart a page, drawn by the
// charts' own code. The report is read line by line and the PDF written as it goes, so
// neither is held whole.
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
