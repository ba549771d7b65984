// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the report window for a person to look at: the window as it opens, the
// displays list after a jump, Find, the Charts tab on each chart (and each chart alone at
// the export size); then the report exported as PDF and HTML.
//   report_shots REPORT OUTDIR      (REPORT's results file NAME.json beside it)
// tests/gui/report_screenshots.sh runs it on a run of the example with every display on.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <memory>

#include "app/Host.h"
#include "gui/ChartsPanel.h"
#include "gui/ReportView.h"
#include "gui/TextWindow.h"
#include "platform/QtTranslation.h"

namespace {

struct NoPrinting : tabrix::Printing {
  bool printSetup() override { return false; }
  std::optional<tabrix::PrintRange> printDialog(bool) override { return std::nullopt; }
  bool printText(const std::string&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The system's language, as the program itself takes it (LANGUAGE=de for the German window).
  tabrix::installTranslations(QLocale::system(), tabrix::translationsFolder());
  if (argc != 3) {
    std::fputs("usage: report_shots REPORT OUTDIR\n", stderr);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[2]));
  NoPrinting printing;
  std::unique_ptr<tabrix::TextWindow> w(
      tabrix::TextWindow::open(QString::fromLocal8Bit(argv[1]), false, printing));
  if (!w) {
    std::fprintf(stderr, "report_shots: cannot open %s\n", argv[1]);
    return 1;
  }
  w->show();
  QApplication::setActiveWindow(w.get());
  for (int i = 0; i < 500 && w->loading(); ++i) QTest::qWait(20);
  auto shot = [&](const QString& name) {
    QTest::qWait(150);
    const QString path = out.filePath(name + ".png");
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
  };
  shot(QStringLiteral("window-opened"));
  const int row = std::min(12, w->displays()->count() - 1);
  w->displays()->setCurrentRow(row);
  w->jumpToDisplay(row);
  shot(QStringLiteral("window-display"));
  QTest::keyClick(w->report(), Qt::Key_F, Qt::ControlModifier);
  QTest::keyClicks(w->findField(), QStringLiteral("mountain10"));
  QTest::keyClick(w->findField(), Qt::Key_Return);
  for (int i = 0; i < 500 && w->searching(); ++i) QTest::qWait(20);
  QTest::keyClick(w->findField(), Qt::Key_Return);
  for (int i = 0; i < 500 && w->searching(); ++i) QTest::qWait(20);
  shot(QStringLiteral("window-find"));
  if (w->charts()) {
    w->tabs()->setCurrentWidget(w->charts());
    shot(QStringLiteral("charts-opened"));
    for (int i = 0; i < w->charts()->list()->count(); ++i) {
      w->charts()->select(i);
      shot(QStringLiteral("chart-%1-%2")
               .arg(i + 1, 2, 10, QLatin1Char('0'))
               .arg(w->charts()->charts()[static_cast<std::size_t>(i)].id));
    }
    for (std::size_t i = 0; i < w->charts()->charts().size(); ++i) {
      const tabrix::Chart& chart = w->charts()->charts()[i];
      const QString path = out.filePath(QStringLiteral("export-%1-%2.png")
                                            .arg(int(i) + 1, 2, 10, QLatin1Char('0'))
                                            .arg(chart.id));
      tabrix::chartImage(chart, tabrix::kChartExportSize).save(path);
      std::printf("%s\n", qPrintable(path));
    }
  } else {
    std::fprintf(stderr, "report_shots: no charts\n");
  }
  // The exports, for pdftoppm and a browser.
  if (w->exportPdf(out.filePath(QStringLiteral("report.pdf"))))
    std::printf("%s\n", qPrintable(out.filePath(QStringLiteral("report.pdf"))));
  if (w->exportHtml(out.filePath(QStringLiteral("report.html"))))
    std::printf("%s\n", qPrintable(out.filePath(QStringLiteral("report.html"))));
  return 0;
}
