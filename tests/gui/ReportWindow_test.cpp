// The report window over reports of any size: lines read from the file in pieces, the
// keyboard and the clipboard, Save As byte for byte, and a report larger than the memory
// the process may use.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "app/Host.h"
#include "gui/MonoFont.h"
#include "gui/ReportFile.h"
#include "gui/ReportView.h"
#include "gui/TextWindow.h"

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
  NoPrinting printing_;

 private slots:
  void linesMatchAPlainReadingInAnyOrder();
  void keyboardSelectionCopiesAndSaveAsKeepsTheBytes();
  void aReportLargerThanTheAllowedMemoryOpensScrollsAndSaves();
};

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
