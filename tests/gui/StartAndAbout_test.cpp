// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line (read before the application object exists) and the
// About box.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <cstdlib>

#include "gui/Dialogs.h"
#include "gui/StartOptions.h"
#include "tabrix_version.h"

using namespace tabrix;

class StartAndAboutTest : public QObject {
  Q_OBJECT
 private slots:
  void helpVersionAndQtsOwnOptions();
  void aboutBoxShowsTheIconVersionAndLicence();
};

void StartAndAboutTest::helpVersionAndQtsOwnOptions() {
  struct Case {
    QStringList arguments;
    bool help, version;
    QString file;  // the name of the file given, or empty
    bool wrong;
  };
  const Case cases[] = {
      {{"tabrix", "--help"}, true, false, "", false},
      {{"tabrix", "-h"}, true, false, "", false},
      {{"tabrix", "--version"}, false, true, "", false},
      {{"tabrix", "-v"}, false, true, "", false},
      {{"tabrix", "a.txt", "--help"}, true, false, "", false},
      // Qt's options and their values are the application object's, not files.
      {{"tabrix", "-platform", "offscreen", "-style", "fusion", "a.txt"},
       false,
       false,
       "a.txt",
       false},
      {{"tabrix", "-session", "12ab", "-reverse"}, false, false, "", false},
      {{"tabrix", "--help=yes"}, false, false, "", true},
      {{"tabrix", "--platform-of-mine", "a.txt"}, false, false, "", true},
  };
  for (const Case& c : cases) {
    QCommandLineParser parser;
    describeStartOptions(parser);
    const StartOptions options = readStartOptions(parser, c.arguments);
    const QString what = c.arguments.join(' ');
    QVERIFY2(options.error.isEmpty() != c.wrong, qPrintable(what + ": " + options.error));
    QVERIFY2(options.help == c.help, qPrintable(what));
    QVERIFY2(options.version == c.version, qPrintable(what));
    QVERIFY2(QFileInfo(options.file).fileName() == c.file, qPrintable(what));
  }
}

void StartAndAboutTest::aboutBoxShowsTheIconVersionAndLicence() {
  AboutDialog about(nullptr);
  auto* version = about.findChild<QLabel*>("aboutVersion");
  QVERIFY(version);
  QCOMPARE(version->text(), QStringLiteral("Version " TABRIX_VERSION));
  auto* licence = about.findChild<QLabel*>("aboutLicence");
  QVERIFY(licence);
  QVERIFY(licence->text().contains("GPL-3.0-or-later"));
  QVERIFY(licence->text().contains("GNU General Public License, version 3 or later"));
  // The program's own icon, the one the desktop shows, not a drawing of its own.
  auto* icon = about.findChild<QLabel*>("aboutIcon");
  QVERIFY(icon);
  const QImage shown = icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage own = QImage(":/icons/tabrix-64.png").convertToFormat(QImage::Format_ARGB32);
  QVERIFY(!own.isNull());
  QCOMPARE(shown.size(), own.size());
  int differs = 0;  // pixels beyond the rounding of premultiplied alpha
  for (int y = 0; y < own.height(); ++y) {
    for (int x = 0; x < own.width(); ++x) {
      const QColor a = shown.pixelColor(x, y), b = own.pixelColor(x, y);
      if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
              std::abs(a.blue() - b.blue()) + std::abs(a.alpha() - b.alpha()) >
          8) {
        ++differs;
      }
    }
  }
  QCOMPARE(differs, 0);
  // Every size the package installs is in the icon.
  const QList<QSize> sizes = applicationIcon().availableSizes();
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
  }
}

QTEST_MAIN(StartAndAboutTest)
#include "StartAndAbout_test.moc"
