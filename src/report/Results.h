// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's results file (NAME.json beside NAME.out): read, its schema checked, and
// checked against the text report it sits beside, so charts never show another run.
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

#include "report/results/RunResults.h"

namespace tabrix {

inline constexpr const char* kResultsSchema = "scorva-results/1";

struct ResultsLoad {
  std::optional<results::RunResults> results;  // set when the file is usable
  QString problem;  // why not, as a sentence; empty when there is no file
};

// The results file of a report: the report's path with its extension replaced by .json.
QString resultsPathFor(const QString& reportPath);

// Reads PATH into typed results and checks them against the report at REPORTPATH (its
// title block: title, data file, counts, removals). A missing file gives neither results
// nor a problem; a member missing or of the wrong kind is a problem naming its key.
// PROGRESS, when given, follows the share of the file read (0 to 1). The parts of the
// results that grow with the ratings and that no chart or table reads (the matrices of
// displays 1, 2 and 9 to 12, display 3's correlations) are left out (their displays stay
// listed), so a run of thousands of observers takes little memory.
// STOP, when given and set, ends the reading early (neither results nor a problem).
ResultsLoad loadResults(const QString& path, const QString& reportPath,
                        std::atomic<double>* progress = nullptr,
                        const std::atomic<bool>* stop = nullptr);

// The same check against the text of a title block (the report's first lines).
QString mismatchWithReport(const results::RunResults& results, const QString& titleBlock);

// The number of a display's heading line ("Display 13. PCA Eigenvalues"), or 0.
int displayNumberOf(const QString& heading);
// The check of the displays the results hold against those the report shows (their
// numbers, as found in the text): what differs, or nothing.
QString mismatchWithDisplays(const results::RunResults& results, const std::vector<int>& shown);

}  // namespace tabrix
