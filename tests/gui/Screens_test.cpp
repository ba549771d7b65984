// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a 1366 x 768 laptop screen at the scale factor this run was started with
// (QT_SCALE_FACTOR): each page of the main window and the report window open wholly on the
// screen with fresh settings, every control inside its window (or inside the pages that
// scroll in it), and a size remembered from a larger screen comes back clamped.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "gui/TextWindow.h"
#include "root/MainLogic.h"
#include "support/TestWindow.h"
#include "wizard/Wizard.h"

using namespace tabrix;
using tabrix::test::TestWindow;

namespace {

bool isControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QLabel*>(w);
}

QRect rectIn(const QWidget* w, const QWidget* ancestor) {
  return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// The window inside the screen's free area, and each control it shows inside the window;
// a control on the scrolling pages lies inside the pages (the scroll bars reach it).
QStringList misplaced(QWidget& window) {
  QStringList out;
  const QRect screen = window.screen()->availableGeometry();
  if (!screen.contains(window.frameGeometry())) {
    out << QStringLiteral("window %1,%2 %3x%4 off the screen %5x%6")
               .arg(window.frameGeometry().x())
               .arg(window.frameGeometry().y())
               .arg(window.frameGeometry().width())
               .arg(window.frameGeometry().height())
               .arg(screen.width())
               .arg(screen.height());
  }
  auto* area = window.findChild<QScrollArea*>(QStringLiteral("pagesArea"));
  QWidget* pages = area ? area->widget() : nullptr;
  if (area && !window.rect().contains(rectIn(area, &window))) out << "the pages' area";
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!isControl(w) || !w->isVisibleTo(&window)) continue;
    // The parts of a scroll bar or a tab bar are their owner's business.
    if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) && !isControl(w->parentWidget()))
      continue;
    const bool onPages = pages && pages->isAncestorOf(w);
    const QWidget* frame = onPages ? pages : &window;
    if (!frame->rect().contains(rectIn(w, frame))) {
      const QRect r = rectIn(w, frame);
      out << QStringLiteral("%1 %2 at %3,%4 %5x%6")
                 .arg(w->metaObject()->className(), w->objectName())
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
    }
  }
  return out;
}

}  // namespace

class ScreensTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir settingsDir_, work_;

 private slots:
  void initTestCase();
  void everyPageFitsTheScreen();
  void theReportWindowFitsTheScreen();
  void aRememberedSizeIsClampedToTheScreen();
};

void ScreensTest::initTestCase() {
  QVERIFY(settingsDir_.isValid() && work_.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
  qInfo("screen %dx%d logical pixels, scale %.2f", screen.width(), screen.height(), scale);
  QCOMPARE(screen, QSize(qRound(1366 / scale), qRound(768 / scale)));
}

void ScreensTest::everyPageFitsTheScreen() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix").clear();
  auto w = std::make_unique<TestWindow>();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  QTest::qWait(20);
  QStringList wrong = misplaced(*w);
  QVERIFY2(wrong.isEmpty(), qPrintable("fresh window: " + wrong.join("; ")));

  const QString data = work_.filePath("PHOTOS.csv");
  QFile::remove(data);
  QFile::remove(work_.filePath("PHOTOS.tbx"));
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/PHOTOS.csv"), data));
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/PHOTOS.tbx"), work_.filePath("PHOTOS.tbx")));
  MainLogic& app = w->logic();
  QVERIFY(w->openFile(data, QStringLiteral("-1")));
  const char* pages[] = {"Data", "Input Parameters", "Output Options", "Summary"};
  for (int page = 0; page < 4; ++page) {
    if (page > 0) toolbarClick(app, ToolbarButton::Forward);
    // The example's parameters, for the road on.
    if (page == 1) QVERIFY(w->openFile(work_.filePath("PHOTOS.tbx")));
    QApplication::processEvents();
    QCOMPARE(int(app.st.vFormNum), page);
    wrong = misplaced(*w);
    QVERIFY2(wrong.isEmpty(), qPrintable(QString(pages[page]) + ": " + wrong.join("; ")));
  }
  toolbarClick(app, ToolbarButton::Help);
  QApplication::processEvents();
  wrong = misplaced(*w);
  QVERIFY2(wrong.isEmpty(), qPrintable("Instructions: " + wrong.join("; ")));
}

void ScreensTest::theReportWindowFitsTheScreen() {
  auto w = std::make_unique<TestWindow>();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  QVERIFY(w->showTextFile(TABRIX_REPORT_DATA "/PHOTOS.out", false));
  TextWindow* report = w->textWindows().last();
  QVERIFY(QTest::qWaitForWindowExposed(report));
  QTRY_VERIFY(!report->loading());
  QTest::qWait(20);
  const QStringList wrong = misplaced(*report);
  QVERIFY2(wrong.isEmpty(), qPrintable("report window: " + wrong.join("; ")));

  // A search backwards from the top, which wraps: Find's status then says the most it says, and it
  // must show whole beside the find row's other controls.
  QLineEdit* find = nullptr;
  for (QLineEdit* e : report->findChildren<QLineEdit*>())
    if (e->placeholderText() == QLatin1String("Find in the report")) find = e;
  QVERIFY(find);
  QTest::keyClicks(find, QStringLiteral("coast01"));
  QTest::keyClick(find, Qt::Key_Return, Qt::ShiftModifier);
  QLabel* status = nullptr;
  QTRY_VERIFY(([&] {
    for (QLabel* l : report->findChildren<QLabel*>())
      if (l->text().contains(QLatin1String(" of "))) status = l;
    return status != nullptr;
  }()));
  QVERIFY2(status->text().endsWith(QLatin1String("(from the end)")), qPrintable(status->text()));
  for (QLabel* l : report->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(report) || l->wordWrap() || l->text().isEmpty()) continue;
    QVERIFY2(l->width() >= l->sizeHint().width(),
             qPrintable(QStringLiteral("label \"%1\" cut: %2 of %3 pixels")
                            .arg(l->text())
                            .arg(l->width())
                            .arg(l->sizeHint().width())));
  }
}

void ScreensTest::aRememberedSizeIsClampedToTheScreen() {
  {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix");
    s.clear();
    // Left 1500, top 900, 1800 x 1200 pixels, in twips.
    s.setValue("Settings/MainLeft", 22500);
    s.setValue("Settings/MainTop", 13500);
    s.setValue("Settings/MainWidth", 27000);
    s.setValue("Settings/MainHeight", 18000);
  }
  TestWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(20);
  const QStringList wrong = misplaced(w);
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
}

QTEST_MAIN(ScreensTest)
#include "Screens_test.moc"
