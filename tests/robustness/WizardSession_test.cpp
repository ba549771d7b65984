// SPDX-License-Identifier: GPL-3.0-or-later
// A whole session in the Qt window under the offscreen platform: open a data file, walk
// the pages, open a parameter file, run the real engine, see the report, close. Run under
// the sanitizer build (or valgrind) it is the leak check of a wizard session.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/MainWindow.h"
#include "gui/TextWindow.h"
#include "root/MainLogic.h"
#include "support/TestWindow.h"

using namespace tabrix;

class WizardSession : public QObject {
  Q_OBJECT

 private slots:
  void wholeSessionEndsWithTheReportAndCloses();
};

void WizardSession::wholeSessionEndsWithTheReportAndCloses() {
  QTemporaryDir settings, work;
  QVERIFY(settings.isValid() && work.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  for (const char* name : {"PHOTOS.csv", "PHOTOS.tbx"})
    QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/") + name, work.filePath(name)));

  auto w = std::make_unique<test::TestWindow>();
  w->show();
  QApplication::processEvents();
  MainLogic& app = w->logic();
  app.frmMain["missingValue"].type("-1");
  w->answers().openAnswers.push_back(work.filePath("PHOTOS.csv").toStdString());
  app.frmMain["btnOpenData"].click();
  QCOMPARE(app.st.rowCount, std::int16_t(12));
  app.frmMain["tbForward"].click();
  QCOMPARE(app.st.vFormNum, std::int16_t(1));
  w->answers().openAnswers.push_back(work.filePath("PHOTOS.tbx").toStdString());
  app.frmMain["mnuFileOpen"].click();
  app.frmMain["tbForward"].click();
  app.frmMain["tbForward"].click();
  QCOMPARE(app.st.vFormNum, std::int16_t(3));
  QApplication::processEvents();

  // The engine beside this program is the real one.
  app.frmMain["btnRun"].click();
  // The run goes on from the event loop: the report window ends it.
  QTRY_VERIFY_WITH_TIMEOUT(!app.run.running && w->textWindows().size() == 1, 60000);
  QVERIFY2(w->answers().shownBoxes.empty(),
           w->answers().shownBoxes.empty() ? "" : w->answers().shownBoxes[0].text.c_str());
  QCOMPARE(w->textWindows().size(), 1);
  QVERIFY(QFile::exists(work.filePath("PHOTOS.sav")));
  QApplication::processEvents();

  w->close();
  QApplication::processEvents();
  QVERIFY(w->textWindows().isEmpty() || !w->textWindows()[0]->isVisible());
  w.reset();
  QApplication::processEvents();
}

QTEST_MAIN(WizardSession)
#include "WizardSession_test.moc"
