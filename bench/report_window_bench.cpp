// SPDX-License-Identifier: GPL-3.0-or-later
// The report window on a big report, through the real widgets (run it with
// QT_QPA_PLATFORM=offscreen):
//   report_window_bench REPORT [PICTURE.png]
// Opens REPORT in the report window and paints it, then scrolls to the end and back a page
// at a time in jumps, and saves a copy beside it. Prints:
//   first SECONDS      open to the first screen painted
//   indexed SECONDS    open to the whole line index built (in the background)
//   lines N            lines of the report
//   added BYTES        resident memory added once the first screen is painted
//   peak BYTES         resident memory added at most (after the index, the scrolling)
//   save SECONDS       Save As of the whole report
//   report BYTES       the report's size
//   display SECONDS    open to the first display in the displays list
//   displays SECONDS   open to the displays list complete (N displays)
//   charts SECONDS     open to the Charts tab (from the results file NAME.json beside
//                      REPORT; "none" and the reason when there is none)
//   chartsAdded BYTES  resident memory added once the Charts tab stands
//   find SECONDS       Find from the top to the last display's heading near the end
//   highWater BYTES    the process's peak resident memory (VmHWM) less what it held
//                      before the open, so the results file's reading is counted too
// The window is opened as the run opens it once the engine has ended.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/Host.h"
#include "gui/ChartsPanel.h"
#include "gui/ReportView.h"
#include "gui/TextWindow.h"

namespace {

using namespace tabrix;

struct NoPrinting : Printing {
  bool printSetup() override { return false; }
  std::optional<PrintRange> printDialog(bool) override { return std::nullopt; }
  bool printText(const std::string&) override { return false; }
};

// Resident and peak resident memory of this process, in bytes.
long long statusField(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size())) * 1024;
  }
  return 0;
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: report_window_bench REPORT [PICTURE.png]\n");
    return 2;
  }
  const QString report = QString::fromLocal8Bit(argv[1]);
  NoPrinting printing;
  // A first window on a small file, so that what Qt sets up once is not counted.
  {
    const QString small = report + ".small";
    QFile f(small);
    if (f.open(QIODevice::WriteOnly)) f.write("warm up\n");
    f.close();
    std::unique_ptr<TextWindow> w(TextWindow::open(small, false, printing));
    if (w) {
      w->show();
      w->report()->grab();
      QApplication::processEvents();
    }
    QFile::remove(small);
  }
  const long long before = statusField("VmRSS");

  const auto t0 = std::chrono::steady_clock::now();
  std::unique_ptr<TextWindow> w(TextWindow::open(report, false, printing));
  if (!w) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  w->show();
  ReportView* view = w->report();
  view->grab();  // paints the first screen
  const double first = since(t0);
  const long long added = statusField("VmRSS") - before;

  // The displays list and the Charts tab fill in while the window is in use.
  double display = -1, displays = -1, charts = -1, indexed = -1;
  long long chartsAdded = 0;
  while (w->loading() || !view->file().indexed()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (display < 0 && w->displays()->count() > 0 &&
        w->displays()->item(0)->data(Qt::UserRole).isValid())
      display = since(t0);
    if (indexed < 0 && view->file().indexed()) indexed = since(t0);
    if (displays < 0 && w->displaysComplete()) displays = since(t0);
    if (charts < 0 && w->charts()) {
      charts = since(t0);
      chartsAdded = statusField("VmRSS") - before;
    }
  }
  if (indexed < 0) indexed = since(t0);
  if (display < 0) display = displays;
  if (charts < 0 && w->charts()) charts = since(t0);
  QApplication::processEvents();
  long long peak = statusField("VmRSS") - before;
  // Through the report in 100 jumps, a screen painted at each, then the end and back.
  const qint64 lines = view->file().lineCount();
  for (int i = 0; i <= 100; ++i) {
    view->scrollToLine(lines * i / 100);
    view->grab();
    peak = std::max(peak, statusField("VmRSS") - before);
  }
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  view->grab();
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  view->grab();
  peak = std::max(peak, statusField("VmRSS") - before);

  // Find from the top for a word that stands only near the report's end (the last
  // display's heading), and once round back to it.
  view->setSelection({0, 0}, {0, 0});
  const auto t2 = std::chrono::steady_clock::now();
  w->find(QStringLiteral("Analysis by Observers"));
  while (w->searching()) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const double find = since(t2);
  const qint64 foundAt = view->selectionStart().line;
  peak = std::max(peak, statusField("VmRSS") - before);

  if (argc == 3) {
    // A picture of the window somewhere in the middle, with a few lines selected.
    view->scrollToLine(lines / 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 50));
    for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::processEvents();
    w->grab().save(QString::fromLocal8Bit(argv[2]));
  }
  const QString copy = report + ".copy";
  const auto t1 = std::chrono::steady_clock::now();
  const bool saved = w->saveAs(copy);
  const double save = since(t1);
  peak = std::max(peak, statusField("VmRSS") - before);
  const bool same = saved && QFileInfo(copy).size() == QFileInfo(report).size();
  QFile::remove(copy);

  std::printf(
      "first %.4f\nindexed %.4f\nlines %lld\nadded %lld\npeak %lld\nsave %.4f\n"
      "report %lld\n",
      first, indexed, static_cast<long long>(lines), added, peak, save,
      static_cast<long long>(QFileInfo(report).size()));
  std::printf("find %.4f (line %lld of %lld)\n", find, static_cast<long long>(foundAt),
              static_cast<long long>(lines));
  std::printf("highWater %lld\n", statusField("VmHWM") - before);
  std::printf("display %.4f\ndisplays %.4f (%d displays)\n", display, displays,
              w->displays()->count());
  if (charts >= 0) {
    std::printf("charts %.4f (%zu charts)\nchartsAdded %lld\n", charts,
                w->charts()->charts().size(), chartsAdded);
  } else {
    std::printf("charts none: %s\n", qPrintable(w->resultsNote()->text()));
  }
  return same ? 0 : 1;
}
