// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/PdfReport.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "app/AtomicFile.h"
#include "report/ReportLine.h"

namespace tabrix {

namespace {

QString cannotWrite(const QString& path, const QString& reason) {
  return "The file " + path + " cannot be written: " + reason + ".";
}

QString cannotRead(const QString& reportPath, const QString& reason) {
  return "The report " + reportPath + " cannot be read: " + reason + ".";
}

// How far the pages have come: their number, and whether reading stopped or was stopped.
struct PageRun {
  int pages = 1;
  bool cancelled = false;
  QString readError;
};

// A4 landscape with 12 mm margins at 300 dots an inch, titled with the report's file name.
void setUpPdf(QPdfWriter& pdf, const QString& reportPath) {
  pdf.setTitle(QFileInfo(reportPath).fileName());
  pdf.setCreator(QStringLiteral("Tabrix"));
  pdf.setResolution(300);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}

// The report's text page after page in a monospaced font, long lines carried on to the next;
// progress told every 2,000 lines as the share of TOTAL read.
void writeTextPages(QPdfWriter& pdf, QPainter& painter, const QRectF& page, QFile& in, double total,
                    const ExportProgress& progress, PageRun& run) {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setStyleHint(QFont::Monospace);
  mono.setPointSizeF(7.5);
  painter.setFont(mono);
  const QFontMetricsF fm(mono, &pdf);
  const double lineHeight = fm.lineSpacing();
  const int linesPerPage = std::max(1, int(page.height() / lineHeight));
  const int columns = std::max(20, int(page.width() / fm.horizontalAdvance(QLatin1Char('x'))));
  int onPage = 0;
  auto nextLine = [&](const QString& text) {
    if (onPage >= linesPerPage) {
      pdf.newPage();
      ++run.pages;
      onPage = 0;
    }
    painter.drawText(QPointF(0, fm.ascent() + onPage * lineHeight), text);
    ++onPage;
  };
  qint64 lines = 0;
  while (!in.atEnd()) {
    const QByteArray raw = in.readLine(1 << 20);
    if (raw.isEmpty() && in.error() != QFileDevice::NoError) {
      run.readError = in.errorString();
      break;
    }
    const QString line = reportLineText(raw);
    // A display starts on a page of its own when the page is well filled.
    if (line.startsWith(QLatin1String("=====")) && onPage > linesPerPage * 3 / 4) {
      onPage = linesPerPage;
    }
    if (line.isEmpty()) nextLine(line);
    for (qsizetype at = 0; at < line.size(); at += columns) nextLine(line.mid(at, columns));
    if (++lines % 2000 == 0 && progress && !progress(double(in.pos()) / total)) {
      run.cancelled = true;
      break;
    }
  }
}

// One chart a page, drawn at the window's size and scaled to the page; progress told before
// each as DONE.
void writeChartPages(QPdfWriter& pdf, QPainter& painter, const QRectF& page,
                     const std::vector<Chart>& charts, double done, const ExportProgress& progress,
                     PageRun& run) {
  const QSizeF chartSize(960, 600);
  for (std::size_t i = 0; i < charts.size() && !run.cancelled && run.readError.isEmpty(); ++i) {
    if (progress && !progress(done)) {
      run.cancelled = true;
      break;
    }
    pdf.newPage();
    ++run.pages;
    painter.save();
    const double scale =
        std::min(page.width() / chartSize.width(), page.height() / chartSize.height());
    painter.scale(scale, scale);
    drawChart(painter, QRectF(QPointF(0, 0), chartSize), charts[i]);
    painter.restore();
  }
}

}  // namespace

PdfOutcome writePdfReport(const QString& path, const QString& reportPath,
                          const std::vector<Chart>& charts, const ExportProgress& progress) {
  PdfOutcome outcome;
  QFile in(reportPath);
  if (!in.open(QIODevice::ReadOnly)) {
    outcome.error = cannotRead(reportPath, in.errorString());
    return outcome;
  }
  PendingFile pending(path.toStdString());
  std::string why;
  if (!pending.open(&why)) {
    outcome.error = cannotWrite(path, QString::fromStdString(why));
    return outcome;
  }
  QFile out;
  if (!out.open(pending.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    outcome.error = cannotWrite(path, out.errorString());
    return outcome;
  }
  const double total = std::max<double>(1, double(in.size()) + 1);
  PageRun run;
  {
    QPdfWriter pdf(&out);
    setUpPdf(pdf, reportPath);
    QPainter painter(&pdf);
    const QRectF page = painter.viewport();
    writeTextPages(pdf, painter, page, in, total, progress, run);
    writeChartPages(pdf, painter, page, charts, double(in.size()) / total, progress, run);
    painter.end();
  }
  outcome.cancelled = run.cancelled;
  if (outcome.cancelled) return outcome;  // the pending file goes, the earlier one stays
  if (!run.readError.isEmpty()) {
    outcome.error = cannotRead(reportPath, run.readError);
    return outcome;
  }
  if (!out.flush() || out.error() != QFileDevice::NoError) {
    outcome.error = cannotWrite(path, out.errorString());
    return outcome;
  }
  out.close();
  if (!pending.commit(&why)) {
    outcome.error = cannotWrite(path, QString::fromStdString(why));
    return outcome;
  }
  outcome.ok = true;
  outcome.pages = run.pages;
  if (progress) progress(1.0);
  return outcome;
}

}  // namespace tabrix
