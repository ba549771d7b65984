// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt window as a user meets it: widgets mirror their fields both ways, the settings
// survive a close, the grid's pop-up, clipboard and printing, the dialogs and the text
// window. Modal steps are answered ahead through the host, never by waiting on a dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <memory>

#include "app/FieldRegistry.h"
#include "data/DataPage.h"
#include "gui/Dialogs.h"
#include "gui/GridModel.h"
#include "gui/MainWindow.h"
#include "gui/QtHost.h"
#include "gui/ReportView.h"
#include "gui/StartOptions.h"
#include "gui/TextWindow.h"
#include "root/MainLogic.h"
#include "support/TestWindow.h"
#include "wizard/Layout.h"
#include "wizard/Wizard.h"

using namespace tabrix;
using tabrix::test::QueuedAnswers;
using tabrix::test::TestWindow;

// QVERIFY returns void; this variant returns a value from a helper.
#define QVERIFY_RESULT(cond, result)                                                            \
  do {                                                                                          \
    if (!QTest::qVerify(static_cast<bool>(cond), #cond, "", __FILE__, __LINE__)) return result; \
  } while (false)

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir settingsDir_;
  QTemporaryDir work_;
  std::unique_ptr<TestWindow> window_;

  TestWindow& fresh() {
    window_.reset();
    window_ = std::make_unique<TestWindow>();
    window_->show();
    QApplication::processEvents();
    return *window_;
  }

  // Types a missing value and opens a copy of an example through the real widgets.
  TestWindow& withExample(const char* name) {
    TestWindow& w = fresh();
    const QString target = work_.filePath(name);
    QFile::remove(target);
    QVERIFY_RESULT(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/") + name, target), w);
    QTest::keyClicks(w.viewAs<QLineEdit>("missingValue"), "-1");
    w.answers().openAnswers.push_back(target.toStdString());
    QTest::mouseClick(w.viewAs<QPushButton>("btnOpenData"), Qt::LeftButton);
    return w;
  }

 private slots:
  void initTestCase();
  void cleanup() { window_.reset(); }
  void fieldsShowInWidgetsAndEditsReachFields();
  void checkBoxesMirrorAllThreeStates();
  void settingsRoundTripThroughTheWindow();
  void gridShowsDataAndRightButtonOpensPopup();
  void copyAndPrintTheSelection();
  void pcaDialogLifecycle();
  void missingValueDialogStoresOnOk();
  void layoutFollowsTheWindowSize();
  void textWindowSavesWholeFile();
  void hostConversions();
  void progressWindowShowsTheStageAndCancels();
  void commandLineNamesTheFileAndMissingValue();
  void dataFileOpensFromTheCommandLineADropAndRecentFiles();
  void keyboardWalksTheWholeRoad();
  void openDialogStartsAtHomeWithEveryDataFile();
  void summaryFollowsAnOpenedParameterFile();
};

void MainWindowTest::initTestCase() {
  QVERIFY(settingsDir_.isValid());
  QVERIFY(work_.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
}

void MainWindowTest::fieldsShowInWidgetsAndEditsReachFields() {
  TestWindow& w = fresh();
  MainLogic& app = w.logic();
  // From code: shows at once, disabled boxes included.
  app.frmMain["path"].setText("/data/");
  QCOMPARE(w.viewAs<QLineEdit>("path")->text(), QString("/data/"));
  QVERIFY(!w.viewAs<QLineEdit>("path")->isEnabled());
  app.frmMain["intitle"].setText("Parks");
  QCOMPARE(w.viewAs<QLineEdit>("intitle")->text(), QString("Parks"));
  app.frmMain["exob1"].setText("3\r\n");
  QCOMPARE(w.viewAs<QTextEdit>("exob1")->toPlainText(), QString("3\n"));
  app.frmMain["sbStatusBar"].setText("Hello");
  QCOMPARE(w.viewAs<QLabel>("sbStatusBar")->text(), QString("Hello"));

  // By the user: typing reaches the field, and the field's rules show in other widgets
  // (the output count follows, the presets of other counts are disabled).
  app.frmMain["fraData"].setVisible(false);
  app.frmMain["fraInput"].setVisible(true);
  QApplication::processEvents();
  auto* inres = w.viewAs<QLineEdit>("inres");
  QTest::keyClicks(inres, "5");
  QCOMPARE(app.frmMain["inres"].text(), std::string("5"));
  QCOMPARE(w.viewAs<QLineEdit>("outres")->text(), QString("5"));
  QVERIFY(w.viewAs<QPushButton>("in04")->isEnabled());
  QVERIFY(!w.viewAs<QPushButton>("in09")->isEnabled());
  QVERIFY(!w.viewAs<QPushButton>("out55")->isEnabled());
  // A rule that empties the text shows the emptied field.
  QTest::keyClicks(inres, "x");
  QCOMPARE(inres->text(), QString());
  QVERIFY(w.viewAs<QPushButton>("in09")->isEnabled());
  // The max length holds, and Enter in a multi-line box is a line break.
  auto* name = w.viewAs<QLineEdit>("con1name");
  QTest::keyClicks(name, "abcdefghijkl");
  QCOMPARE(app.frmMain["con1name"].text(), std::string("abcdefghij"));
  auto* exob2 = w.viewAs<QTextEdit>("exob2");
  exob2->setFocus();
  QTest::keyClicks(exob2, "4");
  QTest::keyClick(exob2, Qt::Key_Return);
  QCOMPARE(app.frmMain["exob2"].text(), std::string("4\r\n"));
  // Visibility and the toolbar's own buttons follow their fields.
  app.frmMain["btnSample"].setVisible(true);
  QApplication::processEvents();
  QVERIFY(w.viewAs<QPushButton>("btnSample")->isVisible());
  app.frmMain["btnSample"].setVisible(false);
  QApplication::processEvents();
  QVERIFY(!w.viewAs<QPushButton>("btnSample")->isVisible());
  app.frmMain["mnuFile"].setEnabled(true);
  QVERIFY(w.viewAs<QMenu>("mnuFile")->menuAction()->isEnabled());
  // The toolbar's Help reaches the wizard: the overlay shows in front until Close.
  w.viewAs<QAction>("tbHelp")->trigger();
  QApplication::processEvents();
  auto* overlay = w.viewAs<QWidget>("fraInstructions");
  QVERIFY(overlay->isVisible());
  QWidget* atCenter = overlay->parentWidget()->childAt(overlay->geometry().center());
  QVERIFY(atCenter == overlay || overlay->isAncestorOf(atCenter));
  QTest::mouseClick(w.viewAs<QPushButton>("btnCloseInst"), Qt::LeftButton);
  QVERIFY(!overlay->isVisible());
}

void MainWindowTest::checkBoxesMirrorAllThreeStates() {
  TestWindow& w = fresh();
  MainLogic& app = w.logic();
  auto* sav14 = w.viewAs<QCheckBox>("outsav14");
  QCOMPARE(sav14->checkState(), Qt::PartiallyChecked);  // grayed from the start
  QVERIFY(!sav14->isEnabled());
  app.frmMain["outsav1"].setCheck(2);
  QCOMPARE(w.viewAs<QCheckBox>("outsav1")->checkState(), Qt::PartiallyChecked);
  app.frmMain["fraData"].setVisible(false);
  app.frmMain["fraOutput"].setVisible(true);
  QApplication::processEvents();
  // A user click on a grayed box checks it, and again unchecks it; never grayed by hand.
  auto* sav1 = w.viewAs<QCheckBox>("outsav1");
  sav1->click();
  QCOMPARE(app.frmMain["outsav1"].checkState(), 1);
  QCOMPARE(sav1->checkState(), Qt::Checked);
  sav1->click();
  QCOMPARE(app.frmMain["outsav1"].checkState(), 0);
  QCOMPARE(sav1->checkState(), Qt::Unchecked);
}

void MainWindowTest::settingsRoundTripThroughTheWindow() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix").clear();
  {
    TestWindow& w = fresh();
    w.logic().st.vLastPath = "/tmp/somewhere/";
    w.resize(w.px(15000), w.px(11000));
    w.move(w.px(600), w.px(450));
    QApplication::processEvents();
    w.close();
  }
  QSettings s(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix");
  QCOMPARE(s.value("Settings/LastPath").toString(), QString("/tmp/somewhere/"));
  QCOMPARE(s.value("Settings/MainWidth").toString(), QString("15000"));
  QCOMPARE(s.value("Settings/MainLeft").toString(), QString("600"));
  {
    TestWindow& w = fresh();
    QCOMPARE(w.logic().st.vLastPath, std::string("/tmp/somewhere/"));
    QCOMPARE(w.width(), w.px(15000));
    QCOMPARE(w.height(), w.px(11000));
    // Closed while minimized: nothing is written.
    w.logic().st.vLastPath = "/elsewhere/";
    w.resize(w.px(16000), w.px(11500));
    w.showMinimized();
    QApplication::processEvents();
    w.close();
  }
  s.sync();
  QCOMPARE(s.value("Settings/LastPath").toString(), QString("/tmp/somewhere/"));
  QCOMPARE(s.value("Settings/MainWidth").toString(), QString("15000"));
}

void MainWindowTest::gridShowsDataAndRightButtonOpensPopup() {
  TestWindow& w = withExample("PARKS.txt");
  MainLogic& app = w.logic();
  GridView* grid = w.grid();
  QVERIFY(grid->isVisible());
  QCOMPARE(grid->model()->rowCount(), gridDataRows(app));
  QCOMPARE(grid->model()->columnCount(), gridDataCols(app));
  QVERIFY(grid->model()->rowCount() > 0);
  QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QString("observer 1"));
  QCOMPARE(grid->model()->index(0, 0).data().toString(),
           QString::fromStdString(gridCellText(app, 1, 1)));
  QCOMPARE(w.viewAs<QLabel>("lblObNum")->text(), QString::number(gridDataRows(app)));
  QVERIFY(grid->horizontalHeader()->defaultSectionSize() >= w.px(450));

  const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QVERIFY(!w.gridPopup()->isVisible());
  QTest::mouseClick(grid->viewport(), Qt::MiddleButton, {}, at);
  QVERIFY(!w.gridPopup()->isVisible());
  QCOMPARE(app.grid.currentRow, 2);
  QCOMPARE(app.grid.currentCol, 2);
  QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
  QTRY_VERIFY(w.gridPopup()->isVisible());
  // The right button leaves the selection as it was.
  QCOMPARE(app.grid.currentRow, 2);
  w.gridPopup()->hide();

  // Transpose refills the grid in the other orientation.
  const int rows = grid->model()->rowCount();
  const int cols = grid->model()->columnCount();
  QTest::mouseClick(w.viewAs<QPushButton>("btnTranspose"), Qt::LeftButton);
  QCOMPARE(grid->model()->rowCount(), cols);
  QCOMPARE(grid->model()->columnCount(), rows);
}

void MainWindowTest::copyAndPrintTheSelection() {
  TestWindow& w = withExample("PARKS.txt");
  MainLogic& app = w.logic();
  GridView* grid = w.grid();
  // A 2 x 3 selection drawn with the mouse: press on one corner, shift-click the other.
  const auto center = [grid](int r, int c) {
    return grid->visualRect(grid->model()->index(r, c)).center();
  };
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, center(0, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, center(1, 2));
  QCOMPARE(app.grid.row1, 1);
  QCOMPARE(app.grid.col1, 1);
  QCOMPARE(app.grid.row2, 2);
  QCOMPARE(app.grid.col2, 3);
  QTest::mousePress(grid->viewport(), Qt::RightButton, {}, center(1, 2));
  QTRY_VERIFY(w.gridPopup()->isVisible());
  QAction* copy = w.viewAs<QAction>("mnuCopySel");
  QVERIFY(w.gridPopup()->actions().contains(copy));
  copy->trigger();
  w.gridPopup()->hide();
  QString expected;
  for (int r = 1; r <= 2; ++r) {
    if (r > 1) expected += '\r';
    for (int c = 1; c <= 3; ++c) {
      if (c > 1) expected += '\t';
      expected += QString::fromStdString(gridCellText(app, r, c));
    }
  }
  QCOMPARE(QGuiApplication::clipboard()->text(), expected);

  const QString pdf = work_.filePath("selection.pdf");
  QFile::remove(pdf);
  w.answers().pdfFile = pdf;
  w.viewAs<QAction>("mnuPrintSel")->trigger();
  QVERIFY(QFile::exists(pdf));
  QVERIFY(QFile(pdf).size() > 0);
}

void MainWindowTest::pcaDialogLifecycle() {
  TestWindow& w = fresh();
  MainLogic& app = w.logic();
  app.st.vComponents = "3";
  app.frmMain["fraData"].setVisible(false);
  app.frmMain["fraOutput"].setVisible(true);
  QTest::mouseClick(w.viewAs<QPushButton>("btnPCA"), Qt::LeftButton);
  QPointer<PcaDialog> dialog = w.pcaWindow();
  QVERIFY(dialog);
  QVERIFY(dialog->isVisible());
  auto* text1 = dialog->findChild<QLineEdit*>("Text1");
  QCOMPARE(text1->text(), QString("3"));
  QTest::keyClicks(text1, "4");
  // Its close control destroys it without storing.
  dialog->close();
  QTRY_VERIFY(!dialog);
  QVERIFY(!app.frmPCA);
  QCOMPARE(app.st.vComponents, std::string("3"));
  // Again, and OK stores.
  QTest::mouseClick(w.viewAs<QPushButton>("btnPCA"), Qt::LeftButton);
  dialog = w.pcaWindow();
  QVERIFY(dialog);
  text1 = dialog->findChild<QLineEdit*>("Text1");
  QCOMPARE(text1->text(), QString("3"));
  text1->clear();
  QTest::keyClicks(text1, "5");
  QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QTRY_VERIFY(!dialog);
  QCOMPARE(app.st.vComponents, std::string("5"));
}

void MainWindowTest::missingValueDialogStoresOnOk() {
  TestWindow& w = withExample("PARKS.txt");
  MainLogic& app = w.logic();
  bool shown = false;
  w.modalHook = [&](QDialog& d) {
    shown = true;
    QCOMPARE(d.windowTitle(), QString("Missing Value"));
    auto* text = d.findChild<QLineEdit*>("Text1");
    QCOMPARE(text->text(), QString("-1"));
    QCOMPARE(text->selectedText(), QString("-1"));  // preselected
    QCOMPARE(text->maxLength(), 4);
    QTest::keyClicks(text, "99");
    auto* ok = d.findChild<QPushButton*>("Command1");
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(d.result() == QDialog::Accepted);
  };
  QTest::mouseClick(w.viewAs<QPushButton>("btnMissVal"), Qt::LeftButton);
  QVERIFY(shown);
  QCOMPARE(app.MissingValueText, std::string("99"));
}

void MainWindowTest::layoutFollowsTheWindowSize() {
  TestWindow& w = withExample("PARKS.txt");
  w.resize(1100, 800);
  QApplication::processEvents();
  QWidget* page = w.grid()->parentWidget();
  const QRect grid = w.grid()->geometry();
  QCOMPARE(grid.left(), w.px(120));
  QVERIFY(qAbs(grid.width() - (page->width() - w.px(200))) <= 1);
  QCOMPARE(grid.bottom() + 1, page->height() - w.px(1100) + w.px(1050));
  const int widthBefore = grid.width();
  w.resize(1200, 800);
  QApplication::processEvents();
  QVERIFY(qAbs(w.grid()->width() - widthBefore - 100) <= 1);
  // Count numbers follow the right edge.
  QCOMPARE(w.viewAs<QLabel>("lblObNum")->x(), page->width() - w.px(720));
}

void MainWindowTest::textWindowSavesWholeFile() {
  TestWindow& w = fresh();
  const QString path = work_.filePath("control.run");
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("line one\r\nline two\r\n");
  }
  QVERIFY(w.showTextFile(path.toStdString(), true));
  QVERIFY(!w.showTextFile(work_.filePath("missing.out").toStdString(), false));
  TextWindow* text = w.textWindows().last();
  QVERIFY(!text->editor()->isReadOnly());
  // The columns line up: i, M, 0 and . advance equally in the editor's font as shown
  // (whether or not the font calls itself fixed-pitch).
  for (const QFont& font :
       {text->editor()->font(), w.viewAs<QPlainTextEdit>("rtbSummary")->font()}) {
    const QFontMetricsF metrics(font);
    for (QChar c : {QLatin1Char('i'), QLatin1Char('0'), QLatin1Char('.')})
      QCOMPARE(metrics.horizontalAdvance(c), metrics.horizontalAdvance(QLatin1Char('M')));
  }
  text->editor()->moveCursor(QTextCursor::End);
  text->editor()->insertPlainText("line three\n");
  QVERIFY(text->save());
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), QByteArray("line one\r\nline two\r\nline three\r\n"));
  QVERIFY(w.showTextFile(path.toStdString(), false));
  QVERIFY(w.textWindows().last()->report() && !w.textWindows().last()->editor());
  QCOMPARE(w.textWindows().size(), 2);
}

void MainWindowTest::hostConversions() {
  QCOMPARE(QtHost::nameFilters("Text (*.txt)|*.txt|Comma (*.csv)|*.csv"),
           QStringList({"Text (*.txt)", "Comma (*.csv)"}));
  QCOMPARE(QtHost::nameFilters("Data|*.txt;*.csv"), QStringList({"Data (*.txt *.csv)"}));
  QCOMPARE(QtHost::boxText("one\rtwo\r\nthree"), QString("one\ntwo\nthree"));
  // The printed heading ends in LF CR, then the line's own end: one line break only.
  QCOMPARE(QtHost::printableText("head\n\r\r\n1\t2\r3\t4\r\n"), QString("head\n\n1\t2\n3\t4\n"));
  // Boxes answered ahead are recorded, not shown.
  QtHost host;
  QueuedAnswers answers;
  host.answerWith(&answers);
  answers.boxAnswers.push_back(Answer::Yes);
  QVERIFY(host.show("Replace?", BoxStyle::YesNo | BoxStyle::Question | BoxStyle::DefaultButton2,
                    "File Exists Error", "", 0) == Answer::Yes);
  QCOMPARE(answers.shownBoxes.size(), std::size_t(1));
  QCOMPARE(answers.shownBoxes[0].style, 292);
}

// The run's progress window: stage and fraction as the engine says them, Cancel once (the
// button or the window's close), and nothing after the run's end has closed it.
void MainWindowTest::progressWindowShowsTheStageAndCancels() {
  TestWindow w;
  w.show();
  int cancels = 0;
  w.showProgress([&] { ++cancels; });
  QPointer<EngineProgressDialog> dialog = w.progressDialog();
  QVERIFY(dialog);
  QTRY_VERIFY(dialog->isVisible());
  QVERIFY(!dialog->isModal());
  w.setProgress(0.42, "correlations");
  QCOMPARE(dialog->value(), 42);
  QVERIFY(dialog->labelText().contains(QStringLiteral("Stage: correlations")));
  auto* cancel = dialog->findChild<QPushButton*>();
  QVERIFY(cancel);
  QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
  QTest::mouseClick(cancel, Qt::LeftButton);
  QCOMPARE(cancels, 1);
  dialog->close();
  w.setProgress(0.5, "report");
  QCOMPARE(cancels, 1);
  QVERIFY(!dialog->labelText().contains(QStringLiteral("report")));
  w.closeProgress();
  QTRY_VERIFY(!dialog);

  // A run over before the window was due never shows it, and its end cancels nothing.
  w.showProgress([&] { ++cancels; });
  dialog = w.progressDialog();
  w.closeProgress();
  QVERIFY(!w.progressDialog());
  QTRY_VERIFY(!dialog);
  QCOMPARE(cancels, 1);
}

void MainWindowTest::commandLineNamesTheFileAndMissingValue() {
  struct Case {
    QStringList arguments;
    std::optional<QString> missing;
    QString file;
    bool wrong;
  };
  const QString here = QDir::current().absoluteFilePath("PARKS.txt");
  const Case cases[] = {
      {{"tabrix"}, std::nullopt, "", false},
      {{"tabrix", "--missing", "-1", "PARKS.txt"}, QString("-1"), here, false},
      {{"tabrix", "--missing=", "/data/PARKS.tbx"}, QString(""), "/data/PARKS.tbx", false},
      {{"tabrix", "-m", "99"}, QString("99"), "", false},
      {{"tabrix", "a.txt", "b.txt"}, std::nullopt, "", true},
      {{"tabrix", "--missing"}, std::nullopt, "", true},
      {{"tabrix", "--colour", "a.txt"}, std::nullopt, "", true},
  };
  for (const Case& c : cases) {
    QCommandLineParser parser;
    describeStartOptions(parser);
    const StartOptions options = readStartOptions(parser, c.arguments);
    const QString what = c.arguments.join(' ');
    QVERIFY2(options.error.isEmpty() != c.wrong, qPrintable(what));
    if (c.wrong) continue;
    QVERIFY2(options.missingValue == c.missing, qPrintable(what));
    QCOMPARE(options.file, c.file);
  }
}

void MainWindowTest::dataFileOpensFromTheCommandLineADropAndRecentFiles() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix").clear();
  const QString parks = work_.filePath("PARKS.txt");
  const QString photos = work_.filePath("PHOTOS.csv");
  for (const QString& path : {parks, photos}) {
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/") + QFileInfo(path).fileName(), path));
  }
  {
    // tabrix --missing -1 PARKS.txt
    TestWindow& w = fresh();
    StartOptions options;
    options.missingValue = QString("-1");
    options.file = parks;
    openAtStart(w, options);
    QTRY_VERIFY(w.grid()->isVisible());
    QCOMPARE(w.grid()->model()->rowCount(), gridDataRows(w.logic()));
    QCOMPARE(w.logic().MissingValueText, std::string("-1"));
    QVERIFY(w.answers().fileRequests.empty());
    QVERIFY(w.answers().shownBoxes.empty());
  }
  {
    // Dropped on a fresh window: the Missing Value dialog asks first.
    TestWindow& w = fresh();
    int asked = 0;
    w.modalHook = [&](QDialog& d) {
      ++asked;
      QTest::keyClicks(d.findChild<QLineEdit*>("Text1"), "-1");
      QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photos)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &drop);
    QTRY_COMPARE(w.logic().st.vDataFileName, photos.toStdString());
    QCOMPARE(asked, 1);
    QVERIFY(w.grid()->isVisible());
    // A folder, or two files at once, is not taken.
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(work_.path())});
    QDragEnterEvent enterFolder(QPoint(50, 50), Qt::CopyAction, &folder, Qt::LeftButton, {});
    enterFolder.setAccepted(false);
    QApplication::sendEvent(&w, &enterFolder);
    QVERIFY(!enterFolder.isAccepted());
  }
  {
    // The recent files of a new window, newest first; one gone since is disabled, and a
    // chosen one opens. The File menu opens before any import, its own items disabled.
    QFile::rename(parks, parks + ".moved");
    TestWindow& w = fresh();
    QVERIFY(w.viewAs<QMenu>("mnuFile")->menuAction()->isEnabled());
    QVERIFY(!w.viewAs<QAction>("mnuFileOpen")->isEnabled());
    QMenu* recent = w.recentFilesMenu();
    emit recent->aboutToShow();
    const QList<QAction*> items = recent->actions();
    QCOMPARE(items.size(), 2);
    QVERIFY(items[0]->text().endsWith(photos));
    QVERIFY(items[0]->isEnabled());
    QVERIFY(items[1]->text().endsWith(parks));
    QVERIFY(!items[1]->isEnabled());
    w.logic().frmMain["missingValue"].type("-1");
    items[0]->trigger();
    QCOMPARE(w.logic().st.vDataFileName, photos.toStdString());
    QVERIFY(w.viewAs<QAction>("mnuFileOpen")->isEnabled());
    QFile::rename(parks + ".moved", parks);
  }
}

namespace {

// A key pressed where the keyboard's focus is, as a user presses it.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  QVERIFY2(target, "nothing has the keyboard's focus");
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// Tab until a widget has the focus; the widgets passed on the way, in order.
QList<QWidget*> tabUntil(QWidget* wanted, int most = 120) {
  QList<QWidget*> passed;
  for (int i = 0; i < most && QApplication::focusWidget() != wanted; ++i) {
    press(Qt::Key_Tab);
    passed << QApplication::focusWidget();
  }
  return passed;
}

}  // namespace

// The whole road by key events only: the missing value, the data file, three Forwards,
// the PCA options' Escape and Enter on the way, Run, and Find in the report window.
void MainWindowTest::keyboardWalksTheWholeRoad() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix").clear();
  QDir(work_.path()).mkpath("keys");
  const QString data = work_.filePath("keys/PHOTOS.csv");
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/PHOTOS.csv"), data));
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/PHOTOS.tbx"),
                      work_.filePath("keys/PHOTOS.tbx")));
  TestWindow& w = fresh();
  QApplication::setActiveWindow(&w);
  QVERIFY(QTest::qWaitForWindowActive(&w));
  MainLogic& app = w.logic();

  // The keys show where the user looks for them.
  auto* back = w.viewAs<QAction>("tbBack");
  QCOMPARE(back->toolTip(), QStringLiteral("Back (Alt+Left)"));
  QCOMPARE(w.viewAs<QAction>("tbForward")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
  QCOMPARE(w.viewAs<QAction>("mnuFileOpen")->shortcut(), QKeySequence(QKeySequence::Open));
  QCOMPARE(w.viewAs<QAction>("mnuFileExit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  QVERIFY(w.viewAs<QPushButton>("btnRun")->toolTip().endsWith(QStringLiteral("(F5)")) ||
          w.viewAs<QPushButton>("btnRun")->toolTip() == QStringLiteral("F5"));

  // The missing value has the focus at the start; the data file's key opens the dialog.
  QCOMPARE(QApplication::focusWidget(), w.viewAs<QWidget>("missingValue"));
  QTest::keyClicks(QApplication::focusWidget(), "-1");
  QVERIFY(w.viewAs<QPushButton>("btnOpenData")->isEnabled());
  w.answers().openAnswers.push_back(data.toStdString());
  press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  QTRY_COMPARE(QString::fromStdString(app.st.vDataFileName), data);

  // Tab reaches the toolbar, before the page.
  QWidget* forwardButton =
      w.findChild<QToolBar*>("tbToolBar")->widgetForAction(w.viewAs<QAction>("tbForward"));
  QVERIFY(!tabUntil(forwardButton).isEmpty());
  QCOMPARE(QApplication::focusWidget(), forwardButton);
  press(Qt::Key_Space);
  QCOMPARE(int(app.st.vFormNum), 1);
  // The example's parameters through File > Open's key.
  w.answers().openAnswers.push_back(work_.filePath("keys/PHOTOS.tbx").toStdString());
  press(Qt::Key_O, Qt::ControlModifier);
  QVERIFY(!app.frmMain["out1"].text().empty());
  press(Qt::Key_Right, Qt::AltModifier);
  QCOMPARE(int(app.st.vFormNum), 2);

  // On the Output page the PCA options: Escape leaves them, Enter keeps them.
  auto* pca = w.viewAs<QPushButton>("btnPCA");
  tabUntil(pca);
  QCOMPARE(QApplication::focusWidget(), pca);
  press(Qt::Key_Space);
  QPointer<PcaDialog> dialog = w.pcaWindow();
  QVERIFY(dialog);
  QApplication::setActiveWindow(dialog);
  auto* text1 = dialog->findChild<QLineEdit*>("Text1");
  const std::string components = app.st.vComponents;
  text1->setFocus();
  QTest::keyClicks(text1, "7");
  press(Qt::Key_Escape);
  QTRY_VERIFY(!dialog);
  QCOMPARE(app.st.vComponents, components);
  QApplication::setActiveWindow(&w);
  pca->setFocus();
  press(Qt::Key_Space);
  dialog = w.pcaWindow();
  QVERIFY(dialog);
  QApplication::setActiveWindow(dialog);
  text1 = dialog->findChild<QLineEdit*>("Text1");
  text1->setFocus();
  text1->selectAll();
  QTest::keyClicks(text1, "2");
  press(Qt::Key_Return);
  QTRY_VERIFY(!dialog);
  QCOMPARE(app.st.vComponents, std::string("2"));
  QApplication::setActiveWindow(&w);
  QTRY_VERIFY(QApplication::focusWidget());

  press(Qt::Key_Right, Qt::AltModifier);
  QCOMPARE(int(app.st.vFormNum), 3);
  // Back and Forward again by their keys, then Run by its key.
  press(Qt::Key_Left, Qt::AltModifier);
  QCOMPARE(int(app.st.vFormNum), 2);
  press(Qt::Key_Right, Qt::AltModifier);
  QCOMPARE(int(app.st.vFormNum), 3);
  press(Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!w.textWindows().isEmpty(), 60000);
  TextWindow* report = w.textWindows().last();
  QVERIFY(report->report());
  QApplication::setActiveWindow(report);
  QVERIFY(QTest::qWaitForWindowActive(report));
  QTRY_VERIFY(!report->loading());
  press(Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(report->findField()));
  QTest::keyClicks(QApplication::focusWidget(), "Display");
  press(Qt::Key_Return);
  QTRY_VERIFY(!report->searching());
  QVERIFY(report->report()->hasSelection());
  QPointer<TextWindow> open(report);
  press(Qt::Key_C, Qt::AltModifier);
  QTRY_VERIFY(!open);
}

// With nothing remembered the data file's Open dialog starts in the home folder, every
// kind of data file shown first; the window's icon is the application's own.
void MainWindowTest::openDialogStartsAtHomeWithEveryDataFile() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix").clear();
  QIcon icon(QPixmap(16, 16));
  QApplication::setWindowIcon(icon);
  TestWindow& w = fresh();
  QCOMPARE(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
  QTest::keyClicks(w.viewAs<QLineEdit>("missingValue"), "-1");
  QTest::mouseClick(w.viewAs<QPushButton>("btnOpenData"), Qt::LeftButton);
  QCOMPARE(w.answers().fileRequests.size(), std::size_t(1));
  const FileDialogRequest& request = w.answers().fileRequests[0];
  QCOMPARE(QString::fromStdString(request.startFolder), QDir::homePath() + "/");
  QCOMPARE(QtHost::nameFilters(request.filter).first(),
           QStringLiteral("All data files (*.txt *.csv *.xlsx *.ods)"));
  // A remembered program folder (an earlier version kept it) is not where to start either.
  w.close();
  window_.reset();
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix")
      .setValue("Settings/LastPath", QCoreApplication::applicationDirPath() + "/");
  TestWindow& again = fresh();
  QCOMPARE(QString::fromStdString(again.logic().st.vLastPath), QDir::homePath() + "/");
}

// File > Open of a parameter file on the Summary page shows its parameters there, and the
// summary's scroll bar stands at the top with its text.
void MainWindowTest::summaryFollowsAnOpenedParameterFile() {
  TestWindow& w = withExample("PHOTOS.csv");
  MainLogic& app = w.logic();
  toolbarClick(app, ToolbarButton::Forward);
  const QString params = work_.filePath("PHOTOS.tbx");
  QFile::remove(params);
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/PHOTOS.tbx"), params));
  w.answers().openAnswers.push_back(params.toStdString());
  app.frmMain["mnuFileOpen"].click();
  for (int i = 0; i < 2; ++i) toolbarClick(app, ToolbarButton::Forward);
  QCOMPARE(int(app.st.vFormNum), 3);
  auto* summary = w.viewAs<QPlainTextEdit>("rtbSummary");
  QTRY_VERIFY(summary->isVisible());
  QCOMPARE(summary->verticalScrollBar()->value(), 0);
  QVERIFY(summary->verticalScrollBar()->maximum() > 0);
  const QString other = work_.filePath("other.tbx");
  QFile::remove(other);
  app.frmMain["intitle"].setText("Another title");
  w.answers().saveAnswers.push_back(other.toStdString());
  app.frmMain["mnuFileSaveAs"].click();
  w.answers().openAnswers.push_back(other.toStdString());
  QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  QVERIFY(summary->toPlainText().startsWith(QStringLiteral("Another title\n")));
  QCOMPARE(summary->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindow_test.moc"
