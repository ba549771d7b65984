// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the HTML of a report and its results: the browser test's input.
#include <QGuiApplication>
#include <cstdio>

#include "report/HtmlReport.h"
#include "report/Results.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Exactly two arguments are taken, the report path and then the HTML path to write; any other
  // count exits with status 2.
  if (argc != 3) {
    std::fputs("usage: report_html REPORT HTML\n", stderr);
    return 2;
  }
  QString report = QString::fromLocal8Bit(argv[1]);
  tabrix::ResultsLoad results = tabrix::loadResults(tabrix::resultsPathFor(report), report);
  // A problem loading the results is printed but does not stop the run; it is also passed on to
  // the writer.
  if (!results.problem.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(results.problem));
  tabrix::HtmlOutcome out = tabrix::writeHtmlReport(QString::fromLocal8Bit(argv[2]), report,
                                                    results.results, results.problem);
  // A failed write exits with status 1, kept apart from the usage status 2.
  if (!out.ok) {
    std::fprintf(stderr, "%s\n", qPrintable(out.error));
    return 1;
  }
  // On success the counts of charts and tables written go to standard output.
  std::printf("charts %d tables %d\n", out.charts, out.tables);
  return 0;
}
