// SPDX-License-Identifier: GPL-3.0-or-later
// The grid on a big file, through the real widgets (run it with QT_QPA_PLATFORM=offscreen):
//   grid_bench REPS FILE
// Types the missing value, opens FILE with the Open button and paints the window at once,
// and compares that with loadDataFile alone in the same process. Prints:
//   import SECONDS            loadDataFile alone (median)
//   window SECONDS            open through the window and paint the first screen (median)
//   matrix BYTES              the rating matrix's size
//   added BYTES               resident memory added by the first open and paint
#include <unistd.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/DataImport.h"
#include "gui/GridModel.h"
#include "gui/MainWindow.h"
#include "gui/QtHost.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/TestWindow.h"

namespace {

using namespace tabrix;

double seconds(const std::function<void()>& action) {
  const auto t0 = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long long residentBytes() {
  long long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  const int reps = argc == 3 ? std::atoi(argv[1]) : 0;
  if (reps < 1) {
    std::fprintf(stderr, "usage: %s REPS FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[2];
  QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  test::TestWindow w;
  w.resize(1024, 768);
  w.show();
  QApplication::processEvents();
  w.repaint();
  QTest::keyClicks(w.viewAs<QLineEdit>("missingValue"), "-1");
  QApplication::processEvents();

  auto openAndPaint = [&] {
    w.answers().openAnswers.push_back(path);
    QTest::mouseClick(w.viewAs<QPushButton>("btnOpenData"), Qt::LeftButton);
    QApplication::processEvents();
    w.repaint();
  };
  const long long before = residentBytes();
  std::vector<double> window{seconds(openAndPaint)};
  const long long added = residentBytes() - before;
  if (w.logic().st.rowCount == 0 || w.grid()->model()->rowCount() == 0) {
    std::fprintf(stderr, "the file did not reach the grid\n");
    return 1;
  }
  const long long matrix =
      static_cast<long long>(w.logic().st.Ratings.rows()) * w.logic().st.Ratings.cols() * 2;
  for (int i = 1; i < reps; ++i) window.push_back(seconds(openAndPaint));

  test::FakeHost host;
  MainLogic app(host.host());
  app.MissingValueText = "-1";
  std::vector<double> import;
  for (int i = 0; i < reps; ++i) import.push_back(seconds([&] {
    if (!loadDataFile(app, path).ok) std::exit(1);
}));
std::printf("import %.6f\nwindow %.6f\nmatrix %lld\nadded %lld\n", median(import), median(window),
            matrix, added);
return 0;
}
