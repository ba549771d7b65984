// SPDX-License-Identifier: GPL-3.0-or-later
// The report window over reports of any size: lines read from the file in pieces, the
// keyboard and the clipboard, Save As byte for byte, a report larger than the memory the
// process may use; the displays list and its jumps, Find, the Charts tab and the exports.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "app/Host.h"
#include "gui/ChartsPanel.h"
#include "gui/MonoFont.h"
#include "gui/ReportFile.h"
#include "gui/ReportSearch.h"
#include "gui/ReportView.h"
#include "gui/TextWindow.h"
#include "report/ChartData.h"
#include "report/PdfReport.h"

using namespace tabrix;

namespace {

// Prints nothing; enough for a window that is never asked to print.
struct NoPrinting : Printing {
  bool printSetup() override { return false; }
  std::optional<PrintRange> printDialog(bool) override { return std::nullopt; }
  bool printText(const std::string&) override { return false; }
};

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The lines as a plain reading of the bytes gives them: split at LF, a CR at either end
// of a line dropped, UTF-8 or else Latin-1.
QStringList plainLines(const QByteArray& bytes) {
  QStringList out;
  QList<QByteArray> parts = bytes.split('\n');
  if (!bytes.isEmpty() && bytes.endsWith('\n')) parts.removeLast();
  if (bytes.isEmpty()) parts.clear();
  for (QByteArray p : parts) {
    while (p.endsWith('\r')) p.chop(1);
    while (p.startsWith('\r')) p.remove(0, 1);
    const QString utf8 = QString::fromUtf8(p);
    out << (utf8.toUtf8() == p ? utf8 : QString::fromLatin1(p));
  }
  return out;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Closes the next message box that is shown and keeps its text.
class BoxWatcher {
 public:
  BoxWatcher() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text_ = box->text();
        box->done(QMessageBox::Ok);
        timer_.stop();
      }
    });
    timer_.start();
  }
  const QString& text() const { return text_; }

 private:
  QTimer timer_;
  QString text_;
};

// A program's standard output, or nothing when it is not there.
QString output(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return {};
  QProcess p;
  p.start(program, arguments);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The child's side of the memory test: opens the report under the limit, scrolls it end
// to end, selects and copies a little, saves it under another name. Exit 0 when all went.
int openUnderLimit(const char* report, const char* copy) {
  NoPrinting printing;
  std::unique_ptr<TextWindow> w(TextWindow::open(QString::fromLocal8Bit(report), false, printing));
  if (!w) return 3;
  w->show();
  QApplication::processEvents();
  ReportView* view = w->report();
  view->file().waitIndexed();
  QApplication::processEvents();
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Home);
  QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
  view->grab();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  if (!QApplication::clipboard()->text().startsWith(QStringLiteral("line "))) return 4;
  view->selectAll();
  bool tooLarge = false;
  if (!view->selectedText(ReportView::kMaxCopyBytes, &tooLarge).isEmpty() || !tooLarge) return 5;
  if (!w->saveAs(QString::fromLocal8Bit(copy))) return 6;
  return 0;
}

}  // namespace

class ReportWindowTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QTemporaryDir settingsDir_;
  NoPrinting printing_;

 private slots:
  void initTestCase();
  void linesMatchAPlainReadingInAnyOrder();
  void keyboardSelectionCopiesAndSaveAsKeepsTheBytes();
  void aReportLargerThanTheAllowedMemoryOpensScrollsAndSaves();
  void headingsAreFoundWhereverThePiecesEnd();
  void theDisplaysListJumpsToAHeading();
  void findGoesOnBackAndRoundInPieces();
  void findInTheWindow();
  void theDisplaysListFollowsTheTextAndKeepsItsWidth();
  void chartsExportAndCopy();
  void theWholeReportAsPdfAndHtml();
  void resultsOfAnotherRunAreRefused();

 private:
  // The example run's report, with its results file beside it when withResults.
  std::unique_ptr<TextWindow> openExample(bool withResults, const QByteArray& results = {});
};

void ReportWindowTest::initTestCase() {
  QVERIFY(dir_.isValid() && settingsDir_.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
}

void ReportWindowTest::linesMatchAPlainReadingInAnyOrder() {
  // Every line-end form, Latin-1 and UTF-8 lines, tabs, empty lines, and enough lines to
  // cross many index marks and cache blocks; with and without a last line end.
  QByteArray base;
  for (int i = 0; i < 3000; ++i) {
    switch (i % 7) {
      case 0:
        base += "line " + QByteArray::number(i) + "\r\n";
        break;
      case 1:
        base += "\n";
        break;
      case 2:
        base += "caf\xe9 " + QByteArray::number(i) + "\n\r";
        break;
      case 3:
        base += "caf\xc3\xa9\tTab\n";
        break;
      case 4:
        base += QByteArray(300 + i % 50, 'x') + "\n";
        break;
      default:
        base += "  " + QByteArray::number(i * 7) + "  1.000  -0.25\n";
        break;
    }
  }
  for (const QByteArray& bytes : {base, base + "no end", QByteArray(), QByteArray("\n")}) {
    const QString path = dir_.filePath("lines.out");
    QVERIFY(writeBytes(path, bytes));
    ReportFile file;
    QVERIFY(file.open(path, nullptr));
    file.waitIndexed();
    const QStringList expected = plainLines(bytes);
    QCOMPARE(file.lineCount(), qint64(expected.size()));
    std::vector<qint64> order(static_cast<std::size_t>(expected.size()));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<qint64>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (qint64 line : order) {
      QString want = expected[line];
      want.replace(QLatin1Char('\t'), QStringLiteral("    "));  // "café", then to column 8
      QCOMPARE(file.lineText(line), want);
    }
    if (!expected.isEmpty()) QCOMPARE(file.lineOffset(0), qint64(0));
    QCOMPARE(file.lineOffset(expected.size()), qint64(-1));
  }
}

void ReportWindowTest::keyboardSelectionCopiesAndSaveAsKeepsTheBytes() {
  QByteArray bytes = "Title \xe9t\xe9\r\n";
  for (int i = 1; i <= 500; ++i) bytes += "line " + QByteArray::number(i) + "\r\n";
  const QString path = dir_.filePath("R.out");
  QVERIFY(writeBytes(path, bytes));
  QVERIFY(!TextWindow::open(dir_.filePath("absent.out"), false, printing_));
  std::unique_ptr<TextWindow> w(TextWindow::open(path, false, printing_));
  QVERIFY(w && w->report() && !w->editor());
  w->show();
  ReportView* view = w->report();
  view->file().waitIndexed();
  QApplication::processEvents();
  QVERIFY(hasEqualAdvances(view->font()));

  // Down twice, then select to the end of the next line and copy.
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line 2\nline 3"));
  // Page Down and Ctrl+End scroll; the last line comes into sight.
  QTest::keyClick(view, Qt::Key_PageDown);
  QVERIFY(view->topLine() > 0);
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(view->topLine() + view->visibleLines(), qint64(501));
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  QStringList all{QStringLiteral("Title \u00e9t\u00e9")};
  for (int i = 1; i <= 500; ++i) all << QStringLiteral("line %1").arg(i);
  QCOMPARE(view->selectedText(1 << 20), all.join(QLatin1Char('\n')));
  QVERIFY2(view->selectedText(100).isEmpty(), "more than the bytes allowed");
  QCOMPARE(view->file().lineText(0), QStringLiteral("Title \u00e9t\u00e9"));
  // A mouse click places the cursor; a drag selects.
  view->scrollToLine(0);
  const int lh = view->fontMetrics().lineSpacing();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(2, lh / 2));
  QVERIFY(!view->hasSelection());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(2, lh + lh / 2));
  QCOMPARE(view->selectedText(100), QStringLiteral("line"));

  // Save As: the bytes as they are, Latin-1 and CR LF included.
  const QString copy = dir_.filePath("copy.txt");
  QVERIFY(w->saveAs(copy));
  QFile f(copy);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), bytes);
}

void ReportWindowTest::aReportLargerThanTheAllowedMemoryOpensScrollsAndSaves() {
  // The limit: what the process needs to run the window, plus far less than the report.
  const qint64 limit = 512LL << 20;
  const qint64 reportSize = 640LL << 20;
  const QString report = dir_.filePath("huge.out");
  {
    QFile f(report);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray chunk;
    for (int i = 0; chunk.size() < (8 << 20); ++i) {
      chunk += "line " + QByteArray::number(i) + "   12.345  0.678  -1.250  report text\n";
    }
    for (qint64 written = 0; written < reportSize; written += chunk.size()) {
      QCOMPARE(f.write(chunk), chunk.size());
    }
  }
  const QString copy = dir_.filePath("huge-copy.out");
  const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
  const QByteArray reportArg = report.toLocal8Bit(), copyArg = copy.toLocal8Bit();
  const pid_t child = fork();
  if (child == 0) {
    rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    setrlimit(RLIMIT_AS, &rl);
    setenv("MALLOC_ARENA_MAX", "2", 1);
    execl(self.constData(), self.constData(), "--open-under-limit", reportArg.constData(),
          copyArg.constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  QCOMPARE(waitpid(child, &status, 0), child);
  QVERIFY2(WIFEXITED(status), "the window died of a signal");
  QCOMPARE(WEXITSTATUS(status), 0);
  QCOMPARE(QFileInfo(copy).size(), QFileInfo(report).size());
  QFile::remove(report);
  QFile::remove(copy);
}

std::unique_ptr<TextWindow> ReportWindowTest::openExample(bool withResults,
                                                          const QByteArray& results) {
  const QString report = dir_.filePath("PHOTOS.out"), json = dir_.filePath("PHOTOS.json");
  QFile::remove(report);
  QFile::remove(json);
  QFile::copy(TABRIX_REPORT_DATA "/PHOTOS.out", report);
  if (withResults) {
    const QByteArray bytes =
        results.isEmpty() ? readAll(TABRIX_REPORT_DATA "/PHOTOS.json") : results;
    writeBytes(json, bytes);
  }
  std::unique_ptr<TextWindow> w(TextWindow::open(report, false, printing_));
  if (w) {
    w->resize(1100, 700);
    w->show();
    QApplication::setActiveWindow(w.get());
    for (int i = 0; i < 2000 && w->loading(); ++i) QTest::qWait(10);
    if (w->loading()) w.reset();
  }
  return w;
}

void ReportWindowTest::headingsAreFoundWhereverThePiecesEnd() {
  // Headings (a rule, then "Display N.") placed so that the indexer's 1 MiB pieces end in
  // the rule, in the heading's first bytes and right before it; and look-alikes that are
  // not headings: no rule above, or "Display" further into the line.
  const qint64 piece = 1 << 20;
  QByteArray bytes = "Display 0. not a heading: the first line\n";
  std::vector<qint64> expected;
  qint64 lines = 1;
  auto fillTo = [&](qint64 offset) {
    while (bytes.size() < offset - 120) {
      bytes += "  12.5  0.25  filler " + QByteArray::number(lines) + "\n";
      ++lines;
    }
    bytes += QByteArray(std::max<qint64>(0, offset - bytes.size() - 1), 'x') + "\n";
    ++lines;
  };
  auto heading = [&](int n) {
    bytes += QByteArray(80, '=') + "\n";
    expected.push_back(lines + 1);
    bytes += "Display " + QByteArray::number(n) + ". Name " + QByteArray::number(n) + "\n";
    lines += 2;
  };
  heading(1);
  fillTo(piece - 40);  // the rule crosses the end of the first piece
  heading(2);
  fillTo(2 * piece - 81 - 3);  // the heading's first 3 bytes end the second piece
  heading(3);
  fillTo(3 * piece - 81);  // the heading starts a piece
  heading(4);
  bytes += "  Display 5. indented\n" + QByteArray(80, '=') + "\nDisplays 6\n";
  bytes += "\n" + QByteArray(80, '=') + "\nDisplay 7. last, no line end";
  expected.push_back(lines + 5);
  const QString path = dir_.filePath("headings.out");
  QVERIFY(writeBytes(path, bytes));
  ReportFile file;
  file.setHeadingRule("Display ", "=====");
  QVERIFY(file.open(path, nullptr));
  file.waitIndexed();
  const std::vector<qint64> found = file.headings();
  QCOMPARE(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    QCOMPARE(found[i], expected[i]);
    QVERIFY(file.lineText(found[i]).startsWith(QStringLiteral("Display ")));
  }
}

void ReportWindowTest::theDisplaysListJumpsToAHeading() {
  auto w = openExample(false);
  QVERIFY(w);
  QListWidget* list = w->displays();
  QCOMPARE(list->count(), 14);
  QCOMPARE(list->item(0)->text(), QStringLiteral("Display 1. Raw ratings"));
  QCOMPARE(list->item(13)->text(), QStringLiteral("Display 19. Analysis by Observers"));
  // A click on "Display 6": its heading under the top line (the rule), the cursor on it.
  ReportView* view = w->report();
  QListWidgetItem* item = list->item(5);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  const qint64 heading = view->selectionStart().line;
  QCOMPARE(view->file().lineText(heading),
           QStringLiteral("Display 6. Stimulus-level correlation table"));
  QCOMPARE(view->topLine(), heading - 1);
  QVERIFY(view->file().lineText(heading - 1).startsWith(QStringLiteral("=====")));
  // The last display stands as near the top as the end of the report allows.
  w->jumpToDisplay(13);
  QCOMPARE(view->file().lineText(view->selectionStart().line),
           QStringLiteral("Display 19. Analysis by Observers"));
  QVERIFY(view->topLine() <= view->selectionStart().line);
}

void ReportWindowTest::findGoesOnBackAndRoundInPieces() {
  // Matches where the search's pieces meet (one straddles the end of the first piece),
  // found forward, back and once round, letters in either case.
  const qint64 piece = ReportSearch::kPiece;
  QByteArray bytes(3 * piece, '.');
  for (qint64 i = 99; i < bytes.size(); i += 100) bytes[i] = '\n';
  const QByteArray word = "Eigenvalue";
  const qint64 at[] = {1000, piece - 4, 2 * piece + 10};
  for (qint64 a : at) bytes.replace(a, word.size(), word);
  const QString path = dir_.filePath("find.out");
  QVERIFY(writeBytes(path, bytes));
  ReportFile file;
  QVERIFY(file.open(path, nullptr));
  file.waitIndexed();
  struct Case {
    qint64 from;
    bool backward;
    qint64 expect;
  } cases[] = {{0, false, at[0]},         {at[0] + 1, false, at[1]}, {at[1] + 1, false, at[2]},
               {at[2] + 1, false, at[0]}, {at[2], true, at[1]},      {at[1], true, at[0]},
               {at[0], true, at[2]},      {at[1], false, at[1]}};
  ReportSearch search;
  for (const Case& c : cases) {
    search.start(file, QStringLiteral("EIGENvalue"), c.from, c.backward);
    QTRY_VERIFY(!search.running());
    QCOMPARE(search.found(), c.expect);
  }
  search.start(file, QStringLiteral("no such words"), 0, false);
  QTRY_VERIFY(!search.running());
  QCOMPARE(search.found(), qint64(-1));
  QCOMPARE(search.progress(), 1.0);
  // A match's line and columns, and back.
  const qint64 line = file.lineAt(at[1]);
  QCOMPARE(line, at[1] / 100);
  const int column = file.columnAt(line, at[1]);
  QCOMPARE(column, int(at[1] % 100));
  QCOMPARE(file.offsetAt(line, column), at[1]);
  QCOMPARE(file.lineText(line).mid(column, word.size()), QString::fromLatin1(word));
}

void ReportWindowTest::findInTheWindow() {
  auto w = openExample(false);
  QVERIFY(w);
  ReportView* view = w->report();
  auto selected = [&] { return view->selectedText(1000); };
  // Ctrl+F puts the cursor in the find field; Enter finds the next, Shift+Enter the one
  // before.
  QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
  QVERIFY(w->findField()->hasFocus());
  QTest::keyClicks(w->findField(), QStringLiteral("mountain10"));
  QTest::keyClick(w->findField(), Qt::Key_Return);
  QTRY_VERIFY(!w->searching());
  QCOMPARE(selected(), QStringLiteral("mountain10"));
  const qint64 first = view->selectionStart().line;
  QTest::keyClick(w->findField(), Qt::Key_Return);
  QTRY_VERIFY(!w->searching());
  const qint64 second = view->selectionStart().line;
  QVERIFY(second > first);
  QVERIFY(view->topLine() <= second && second < view->topLine() + view->visibleLines());
  QTest::keyClick(w->findField(), Qt::Key_Return, Qt::ShiftModifier);
  QTRY_VERIFY(!w->searching());
  QCOMPARE(view->selectionStart().line, first);
  // Past the last one, from the top again; a word nowhere leaves the selection.
  w->find(QStringLiteral("scattergram THRESHOLD"));
  QTRY_VERIFY(!w->searching());
  const ReportView::Position only = view->selectionStart();
  w->find(QStringLiteral("Scattergram threshold"));
  QTRY_VERIFY(!w->searching());
  QCOMPARE(view->selectionStart(), only);
  QTRY_COMPARE(w->findStatus()->text(), QStringLiteral("1 of 1 (from the top)"));
  w->find(QStringLiteral("no such words"));
  QTRY_VERIFY(!w->searching());
  QCOMPARE(w->findStatus()->text(), QStringLiteral("Not found"));
  QCOMPARE(view->selectionStart(), only);
}

// The list marks the display in view as the text scrolls and as Find moves; Find counts
// the matches; the list shows whole names, and the width the user drags it to is kept.
void ReportWindowTest::theDisplaysListFollowsTheTextAndKeepsItsWidth() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabrix", "Tabrix").clear();
  auto w = openExample(false);
  QVERIFY(w);
  QListWidget* list = w->displays();
  ReportView* view = w->report();
  const qint64 sixth = list->item(5)->data(Qt::UserRole).toLongLong();
  view->scrollToLine(sixth + 3);
  QCOMPARE(list->currentRow(), 5);
  view->scrollToLine(sixth - 3);
  QCOMPARE(list->currentRow(), 4);
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(list->currentRow(), -1);  // the title block, before any display

  // Find: the display of the match, then which match of how many.
  const QStringList lines = plainLines(readAll(dir_.filePath("PHOTOS.out")));
  int mountains = 0;
  for (const QString& line : lines)
    mountains += line.count(QStringLiteral("mountain10"), Qt::CaseInsensitive);
  QVERIFY(mountains > 2);
  w->find(QStringLiteral("mountain10"));
  QTRY_VERIFY(!w->searching());
  QTRY_COMPARE(w->findStatus()->text(), QStringLiteral("1 of %1").arg(mountains));
  const qint64 match = view->selectionStart().line;
  int holder = -1;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toLongLong() <= match) holder = i;
  QCOMPARE(list->currentRow(), holder);
  w->find(QStringLiteral("mountain10"));
  QTRY_COMPARE(w->findStatus()->text(), QStringLiteral("2 of %1").arg(mountains));
  w->find(QStringLiteral("Display 19"));
  QTRY_VERIFY(!w->searching());
  QCOMPARE(list->currentRow(), 13);

  // Whole names, then a drag of the splitter that the next window keeps.
  QVERIFY(list->viewport()->width() >= list->sizeHintForColumn(0));
  auto* split = w->findChild<QSplitter*>(QStringLiteral("displaysSplitter"));
  QVERIFY(split);
  QSplitterHandle* handle = split->handle(1);
  const int before = split->sizes().value(0);
  const QPoint from = handle->rect().center();
  const QPoint to = from + QPoint(70, 0);
  auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(handle, &e);
  };
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(QEvent::MouseMove, to, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  const int dragged = split->sizes().value(0);
  QVERIFY(qAbs(dragged - before - 70) <= 2);
  w.reset();
  auto again = openExample(false);
  QVERIFY(again);
  QCOMPARE(again->findChild<QSplitter*>(QStringLiteral("displaysSplitter"))->sizes().value(0),
           dragged);
}

void ReportWindowTest::chartsExportAndCopy() {
  auto w = openExample(true);
  QVERIFY(w);
  QVERIFY(!w->resultsNote()->isVisible());
  QCOMPARE(w->tabs()->count(), 2);
  ChartsPanel* charts = w->charts();
  QVERIFY(charts);
  // Every chart the results allow, each drawn or saying why not.
  const auto& list = charts->charts();
  QVERIFY(list.size() >= 7);
  QCOMPARE(list[0].id, QStringLiteral("scree"));
  for (const Chart& c : list)
    QVERIFY2(!c.points.empty() || !c.emptyReason.isEmpty(), qPrintable(c.id));
  // A chart without data stands greyed with its reason as its tooltip, cannot be exported
  // or copied, and the tab opens on the first chart with data.
  int firstWithData = -1;
  for (int i = 0; i < int(list.size()); ++i) {
    QListWidgetItem* item = charts->list()->item(i);
    const bool data = hasData(list[std::size_t(i)]);
    QCOMPARE(bool(item->flags() & Qt::ItemIsEnabled), data);
    if (!data) {
      QCOMPARE(item->toolTip(), list[std::size_t(i)].emptyReason);
      charts->select(i);
      QVERIFY(!charts->exportTo(dir_.filePath("empty.png")));
      QVERIFY(!QFile::exists(dir_.filePath("empty.png")));
    } else if (firstWithData < 0) {
      firstWithData = i;
    }
  }
  QVERIFY(firstWithData >= 0 && firstWithData < int(list.size()) - 1);
  {
    std::vector<Chart> emptyFirst = list;
    emptyFirst[0].points.clear();
    emptyFirst[0].emptyReason = QStringLiteral("The run has no eigenvalues.");
    ChartsPanel fresh(emptyFirst);
    QCOMPARE(fresh.current(), 1);
    QCOMPARE(fresh.list()->item(0)->toolTip(), emptyFirst[0].emptyReason);
  }
  charts->select(0);
  const QString png = dir_.filePath("scree.png"), svg = dir_.filePath("scree.svg");
  QVERIFY(charts->exportTo(png));
  QVERIFY(charts->exportTo(svg));
  const QImage image(png);
  QCOMPARE(image.size(), kChartExportSize);
  // Not a blank picture: the plot's points stand in colour.
  int coloured = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      coloured += c.saturation() > 100;
    }
  QVERIFY2(coloured > 50, qPrintable(QString::number(coloured)));
  const QByteArray drawing = readAll(svg);
  QVERIFY(drawing.contains("<svg"));
  QVERIFY(drawing.contains("Scree plot"));
  charts->copyToClipboard();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  QVERIFY(copied && copied->hasImage());
  QVERIFY(copied->data(QStringLiteral("image/svg+xml")).contains("<svg"));
  // A failed export names the path and leaves the earlier file whole.
  const QString missing = dir_.filePath("no-such-folder/scree.png");
  {
    BoxWatcher box;
    QVERIFY(!charts->exportTo(missing));
    QVERIFY2(box.text().contains(missing), qPrintable(box.text()));
  }
  QVERIFY(writeBytes(png, "earlier"));
  QVERIFY(charts->exportTo(png));
  QVERIFY(QImage(png).size() == kChartExportSize);
}

void ReportWindowTest::theWholeReportAsPdfAndHtml() {
  auto w = openExample(true);
  QVERIFY(w && w->charts());
  const std::vector<Chart>& all = w->charts()->charts();
  const int charts = static_cast<int>(std::count_if(all.begin(), all.end(), hasData));
  QVERIFY(charts > 0 && charts < int(all.size()));  // the example leaves some without data
  const QString pdf = dir_.filePath("PHOTOS.pdf");
  QVERIFY(w->exportPdf(pdf));
  const QByteArray bytes = readAll(pdf);
  QVERIFY(bytes.startsWith("%PDF"));
  // The text's pages, then two charts a page (the empty ones left out).
  const int pages = static_cast<int>(
      QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
  QVERIFY2(pages > (charts + 1) / 2 + 3, qPrintable(QString::number(pages)));
  const QString info = output(QStringLiteral("pdfinfo"), {pdf});
  const QString text = output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
  if (info.isEmpty() || text.isEmpty()) {
    QWARN("pdfinfo or pdftotext (poppler-utils) is missing: the PDF's text is not checked");
  } else {
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
             qPrintable(info));
    // Portrait A4 (the test's locale measures in millimetres).
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))),
        qPrintable(info));
    for (const char* expected : {"Title: Landscape photos, spring survey",
                                 "Display 14. PCA Component loadings", "mountain10", "Scree plot",
                                 "Observer screening", "Not drawn: Component scores", "\u00bb "}) {
      QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    QVERIFY(!text.contains(QStringLiteral("Component scores of the stimuli\n")));
    // Each page under the running header (title, data file, date) and numbered "page N of M".
    const QStringList sheets = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), pages);
    const QString date = QLocale().toString(
        QFileInfo(dir_.filePath(QStringLiteral("PHOTOS.out"))).lastModified().date(),
        QLocale::LongFormat);
    for (int n = 1; n <= pages; ++n) {
      const QString& sheet = sheets[n - 1];
      QVERIFY2(sheet.contains(
                   QStringLiteral("Landscape photos, spring survey \u2014 /tmp/rj/PHOTOS.dat")) &&
                   sheet.contains(date),
               qPrintable(sheet.left(300)));
      QVERIFY2(sheet.contains(QStringLiteral("page %1 of %2").arg(n).arg(pages)),
               qPrintable(sheet.right(200)));
    }
    // The not-drawn line heads the first page of charts, above two of them.
    const auto noted = std::find_if(sheets.begin(), sheets.end(), [](const QString& sheet) {
      return sheet.contains(QStringLiteral("Not drawn: "));
    });
    QVERIFY(noted != sheets.end() && noted->contains(QStringLiteral("Scree plot")) &&
            noted->contains(QStringLiteral("Loadings: component 1 against component 2")));
    QCOMPARE(int(sheets.end() - noted), (charts + 1) / 2);
    // The charts, two to a page: the last sheets hold them.
    QVERIFY(sheets[pages - 1].contains(QStringLiteral("Observer screening")) ||
            sheets[pages - 2].contains(QStringLiteral("Observer screening")));
    // The charts' lettering keeps to the drawing's scale on the page: every word inside
    // the page and none taller than a heading.
    const QString boxes = output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)<"));
    int words = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
      const auto m = it.next();
      const QString at = m.captured(5);
      QVERIFY2(m.captured(1).toDouble() >= 0 && m.captured(3).toDouble() <= 595.5, qPrintable(at));
      const double w = m.captured(3).toDouble() - m.captured(1).toDouble();
      const double h = m.captured(4).toDouble() - m.captured(2).toDouble();
      QVERIFY2(std::min(w, h) < 16, qPrintable(at));  // the axis titles stand on end
    }
    QVERIFY(words > 1000);
  }
  const QString html = dir_.filePath("PHOTOS.html");
  QVERIFY(w->exportHtml(html));
  const QByteArray page = readAll(html);
  QCOMPARE(int(page.count("<svg")), charts);
  QVERIFY(page.contains("Not drawn: "));
  QVERIFY(page.contains("<table>"));
  QVERIFY(page.contains("Display 14. PCA Component loadings"));
  // Where the locale measures in inches, the paper is Letter.
  {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString letter = dir_.filePath("letter.pdf");
    const PdfOutcome written = writePdfReport(letter, dir_.filePath("PHOTOS.out"), all);
    QLocale::setDefault(before);
    QVERIFY(written.ok);
    const QString letterInfo = output(QStringLiteral("pdfinfo"), {letter});
    if (!letterInfo.isEmpty())
      QVERIFY2(letterInfo.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792"))),
               qPrintable(letterInfo));
  }
  // A failed export names the path; one stopped half way leaves the earlier file as it
  // was and nothing beside it.
  const QString missing = dir_.filePath("no-such-folder/R.pdf");
  {
    BoxWatcher box;
    QVERIFY(!w->exportPdf(missing));
    QVERIFY2(box.text().contains(missing), qPrintable(box.text()));
  }
  QVERIFY(writeBytes(pdf, "earlier"));
  const QStringList before = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
  const PdfOutcome stopped = writePdfReport(pdf, dir_.filePath("PHOTOS.out"), w->charts()->charts(),
                                            [](double) { return false; });
  QVERIFY(stopped.cancelled && !stopped.ok);
  QCOMPARE(readAll(pdf), QByteArray("earlier"));
  QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), before);
}

void ReportWindowTest::resultsOfAnotherRunAreRefused() {
  const QByteArray ours = readAll(TABRIX_REPORT_DATA "/PHOTOS.json");
  QJsonObject fewer = QJsonDocument::fromJson(ours).object();
  QJsonObject displays = fewer.value(QStringLiteral("displays")).toObject();
  displays.remove(QStringLiteral("19"));
  fewer.insert(QStringLiteral("displays"), displays);
  QByteArray autumn = ours;
  autumn.replace("spring survey", "autumn survey");
  QByteArray layout = ours;
  layout.replace("scorva-results/1", "scorva-results/9");
  struct Case {
    const char* what;
    QByteArray json;
    const char* said;
  } cases[] = {{"another title", autumn, "does not belong"},
               {"another display set", QJsonDocument(fewer).toJson(), "its displays"},
               {"another layout", layout, "scorva-results/9"},
               {"not JSON", "{\"schema\": ", "is not a results file"}};
  for (const Case& c : cases) {
    auto w = openExample(true, c.json);
    QVERIFY2(w, c.what);
    QVERIFY2(!w->charts(), c.what);
    QCOMPARE(w->tabs()->count(), 1);
    QVERIFY2(w->resultsNote()->isVisible(), c.what);
    QVERIFY2(w->resultsNote()->text().contains(QLatin1String(c.said)),
             qPrintable(w->resultsNote()->text()));
    QCOMPARE(w->displays()->count(), 14);  // the text is shown whole
  }
  // No results file at all: the text alone, nothing to say.
  auto w = openExample(false);
  QVERIFY(!w->charts() && !w->resultsNote()->isVisible());
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--open-under-limit") == 0) {
    QApplication app(argc, argv);
    return openUnderLimit(argv[2], argv[3]);
  }
  QApplication app(argc, argv);
  ReportWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ReportWindow_test.moc"
