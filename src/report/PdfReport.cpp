// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/PdfReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "app/AtomicFile.h"
#include "report/ChartData.h"
#include "report/ReportLine.h"

namespace tabrix {

namespace {

QString cannotWrite(const QString& path, const QString& reason) {
  return QCoreApplication::translate("Export", "The file %1 cannot be written: %2.")
      .arg(path, reason);
}

QString cannotRead(const QString& reportPath, const QString& reason) {
  return QCoreApplication::translate("Export", "The report %1 cannot be read: %2.")
      .arg(reportPath, reason);
}

// How far the pages have come: their number and total, and whether reading stopped or was
// stopped.
struct PageRun {
  int pages = 1;
  int total = 1;
  bool cancelled = false;
  QString readError;
};

// The text's lettering: the size that fits the longest line across the page, between a
// readable smallest and a comfortable largest; lines longer than the page at the smallest
// are wrapped, each carried-on part marked.
constexpr double kLargestPoints = 9.5;
constexpr double kSmallestPoints = 6.5;
const QString kCarriedOn = QStringLiteral("\u00bb ");
// The running header and the page numbers.
constexpr double kFramePoints = 7.5;

// What the first reading of the report finds: the longest line, the running header's title
// and data file.
struct ReportShape {
  qsizetype longest = 1;
  QString title, dataFile;
};

// Portrait A4, or Letter where the locale measures in inches, with 15 mm margins at 300
// dots an inch, titled with the report's file name.
void setUpPdf(QPdfWriter& pdf, const QString& reportPath) {
  pdf.setTitle(QFileInfo(reportPath).fileName());
  pdf.setCreator(QStringLiteral("Tabrix"));
  pdf.setResolution(300);
  const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
  pdf.setPageLayout(QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4),
                                QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                QPageLayout::Millimeter));
}

QFont textFont(double points) {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setStyleHint(QFont::Monospace);
  mono.setPointSizeF(points);
  return mono;
}

QFont frameFont() {
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setStyleHint(QFont::SansSerif);
  small.setPointSizeF(kFramePoints);
  return small;
}

// A line of the report as it goes onto the pages: parts of at most COLUMNS characters,
// broken at a space in the second half of a part (else in a word), the parts after the
// first marked.
template <class Put>
void eachPrintedLine(const QString& line, int columns, Put&& put) {
  qsizetype at = 0;
  for (bool first = true;; first = false) {
    const QString mark = first ? QString() : kCarriedOn;
    const qsizetype room = std::max<qsizetype>(1, columns - mark.size());
    if (line.size() - at <= room) {
      put(mark + line.mid(at));
      return;
    }
    const qsizetype space = line.lastIndexOf(QLatin1Char(' '), at + room);
    if (space > at + room / 2) {
      put(mark + line.mid(at, space - at));
      at = space + 1;
    } else {
      put(mark + line.mid(at, room));
      at += room;
    }
  }
}

// The page's frame: the running header (title, data file, date) above a rule, "page N of
// M" below the text.
void drawPageFrame(QPainter& painter, const QRectF& page, const ReportShape& shape,
                   const QString& date, int number, int total) {
  painter.save();
  const QFont small = frameFont();
  painter.setFont(small);
  painter.setPen(QColor(70, 70, 70));
  const QFontMetricsF fm(small, painter.device());
  const QRectF head(page.left(), page.top(), page.width(), fm.height());
  const double dateWidth = fm.horizontalAdvance(date) + fm.averageCharWidth() * 2;
  const QString left = fm.elidedText(
      shape.title.isEmpty() ? shape.dataFile
                            : shape.title + QStringLiteral(" \u2014 ") + shape.dataFile,
      Qt::ElideMiddle, head.width() - dateWidth);
  painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, left);
  painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, date);
  painter.drawLine(QPointF(page.left(), head.bottom() + fm.descent()),
                   QPointF(page.right(), head.bottom() + fm.descent()));
  painter.drawText(QRectF(page.left(), page.bottom() - fm.height(), page.width(), fm.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter,
                   QCoreApplication::translate("Export", "page %1 of %2").arg(number).arg(total));
  painter.restore();
}

// The part of a page the text or the charts take, inside the frame.
QRectF bodyOf(const QPaintDevice* device, const QRectF& page) {
  const double band = QFontMetricsF(frameFont(), device).height() * 2;
  return page.adjusted(0, band, 0, -band);
}

// Reads the report once for its shape; progress told as the share of TOTAL read, scaled
// to WEIGHT.
ReportShape readShape(QFile& in, double total, double weight, const ExportProgress& progress,
                      PageRun& run) {
  ReportShape shape;
  qint64 lines = 0;
  while (!in.atEnd()) {
    const QByteArray raw = in.readLine(1 << 20);
    if (raw.isEmpty() && in.error() != QFileDevice::NoError) {
      run.readError = in.errorString();
      break;
    }
    const QString line = reportLineText(raw);
    shape.longest = std::max(shape.longest, line.size());
    if (lines < 60) {
      if (shape.title.isEmpty() && line.startsWith(QLatin1String("Title: ")))
        shape.title = line.mid(7).trimmed();
      if (shape.dataFile.isEmpty() && line.startsWith(QLatin1String("Data file: ")))
        shape.dataFile = line.mid(11).trimmed();
    }
    if (++lines % 2000 == 0 && progress && !progress(weight * double(in.pos()) / total)) {
      run.cancelled = true;
      break;
    }
  }
  return shape;
}

// Lays the report's text out page after page: each printed line handed to PUT with its
// place, NEWPAGE called before each page after the first; progress told every 2,000 lines
// as FROM plus the share of TOTAL read scaled to WEIGHT. Returns the number of pages.
template <class Put, class NewPage>
int layOutText(QFile& in, const QFontMetricsF& fm, const QRectF& body, int columns, double total,
               double from, double weight, const ExportProgress& progress, PageRun& run, Put&& put,
               NewPage&& newPage) {
  const double lineHeight = fm.lineSpacing();
  const int linesPerPage = std::max(1, int(body.height() / lineHeight));
  int onPage = 0, pages = 1;
  auto nextLine = [&](const QString& text) {
    if (onPage >= linesPerPage) {
      newPage();
      ++pages;
      onPage = 0;
    }
    put(text, QPointF(body.left(), body.top() + fm.ascent() + onPage * lineHeight));
    ++onPage;
  };
  qint64 lines = 0;
  while (!in.atEnd() && !run.cancelled) {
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
    eachPrintedLine(line, columns, nextLine);
    if (++lines % 2000 == 0 && progress && !progress(from + weight * double(in.pos()) / total))
      run.cancelled = true;
  }
  return pages;
}

// The pages the charts take: two to a page (a page for the not-drawn line alone when no
// chart has data).
int chartPages(const std::vector<Chart>& charts) {
  const int drawn = int(std::count_if(charts.begin(), charts.end(), hasData));
  if (drawn == 0) return notDrawnLine(charts).isEmpty() ? 0 : 1;
  return (drawn + 1) / 2;
}

QFont noteFont() {
  QFont note(QStringLiteral("DejaVu Sans"));
  note.setStyleHint(QFont::SansSerif);
  note.setPointSizeF(8);
  return note;
}

// The charts with data, two to a page, each drawn at the window's proportions and scaled
// to its half; the line naming those not drawn heads the first of these pages (the two
// charts there share what it leaves). Progress told before each as DONE.
void writeChartPages(QPdfWriter& pdf, QPainter& painter, const QRectF& page,
                     const std::vector<Chart>& charts, double done, const ExportProgress& progress,
                     const ReportShape& shape, const QString& date, PageRun& run) {
  if (run.cancelled || !run.readError.isEmpty() || chartPages(charts) == 0) return;
  const QRectF body = bodyOf(painter.device(), page);
  pdf.newPage();
  ++run.pages;
  drawPageFrame(painter, page, shape, date, run.pages, run.total);
  QRectF room = body;
  if (const QString notDrawn = notDrawnLine(charts); !notDrawn.isEmpty()) {
    painter.save();
    painter.setFont(noteFont());
    painter.setPen(QColor(60, 60, 60));
    QRectF written;
    painter.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, notDrawn, &written);
    painter.restore();
    room.setTop(written.bottom() + QFontMetricsF(noteFont(), painter.device()).height());
  }
  const QSizeF chartSize(960, 600);
  int onPage = 0;
  for (const Chart& chart : charts) {
    if (!hasData(chart)) continue;
    if (progress && !progress(done)) {
      run.cancelled = true;
      return;
    }
    if (onPage == 2) {
      pdf.newPage();
      ++run.pages;
      drawPageFrame(painter, page, shape, date, run.pages, run.total);
      room = body;
      onPage = 0;
    }
    const double half = room.height() / 2;
    const QRectF slot(room.left(), room.top() + onPage * half, room.width(), half);
    painter.save();
    const double scale =
        std::min(slot.width() / chartSize.width(), (slot.height() - 8) / chartSize.height());
    painter.translate(slot.left() + (slot.width() - chartSize.width() * scale) / 2, slot.top());
    painter.scale(scale, scale);
    drawChart(painter, QRectF(QPointF(0, 0), chartSize), chart);
    painter.restore();
    ++onPage;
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
  const QString date =
      QLocale().toString(QFileInfo(reportPath).lastModified().date(), QLocale::LongFormat);
  {
    QPdfWriter pdf(&out);
    setUpPdf(pdf, reportPath);
    QPainter painter(&pdf);
    const QRectF page = painter.viewport();
    const QRectF body = bodyOf(&pdf, page);
    // First the report's shape: the lettering that fits its longest line; then the pages
    // counted, so that each can say "page N of M"; then the pages written.
    const ReportShape shape = readShape(in, total, 0.3, progress, run);
    const double unit = QFontMetricsF(textFont(10), &pdf).horizontalAdvance(QLatin1Char('x')) / 10;
    const double points =
        std::clamp(body.width() / (double(shape.longest) * unit), kSmallestPoints, kLargestPoints);
    const QFont font = textFont(points);
    const QFontMetricsF fm(font, &pdf);
    const int columns = std::max(20, int(body.width() / fm.horizontalAdvance(QLatin1Char('x'))));
    int textPages = 1;
    if (!run.cancelled && run.readError.isEmpty() && in.seek(0))
      textPages = layOutText(
          in, fm, body, columns, total, 0.3, 0.2, progress, run, [](const QString&, QPointF) {},
          [] {});
    run.total = textPages + chartPages(charts);
    if (!run.cancelled && run.readError.isEmpty() && in.seek(0)) {
      drawPageFrame(painter, page, shape, date, 1, run.total);
      painter.setFont(font);
      painter.setPen(Qt::black);
      layOutText(
          in, fm, body, columns, total, 0.5, 0.4, progress, run,
          [&](const QString& text, QPointF at) { painter.drawText(at, text); },
          [&] {
            pdf.newPage();
            ++run.pages;
            drawPageFrame(painter, page, shape, date, run.pages, run.total);
          });
      writeChartPages(pdf, painter, page, charts, 0.9, progress, shape, date, run);
    }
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
