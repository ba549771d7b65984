// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the report window for a person to look at: the displays list after a jump,
// Find, and each chart of the Charts tab.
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
  w->resize(1200, 760);
  w->show();
  QApplication::setActiveWindow(w.get());
  for (int i = 0; i < 500 && w->loading(); ++i) QTest::qWait(20);
  auto shot = [&](const QString& name) {
    QTest::qWait(150);
    const QString path = out.filePath(name + ".png");
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
  };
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
    for (int i = 0; i < w->charts()->list()->count(); ++i) {
      w->charts()->select(i);
      shot(QStringLiteral("chart-%1-%2")
               .arg(i + 1, 2, 10, QLatin1Char('0'))
               .arg(w->charts()->charts()[static_cast<std::size_t>(i)].id));
    }
  } else {
    std::fprintf(stderr, "report_shots: no charts\n");
  }
  return 0;
}
