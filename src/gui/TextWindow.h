// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tabrix's own text window: the engine's report (read-only, with Print and Save As, read
// from the file in pieces whatever its size) or the control file (editable, with Save, held
// whole). Modeless; nobody waits for it.
//
// A report comes with its displays listed on the left (a click jumps there; the list is
// found while the file is indexed), Find (Ctrl+F, next and previous, searching the file in
// pieces), the Charts tab drawn from the run's results file beside it (NAME.json; one that
// does not belong to the report is refused with a note, and the text is shown alone), and
// the whole report exported as PDF or as one HTML file.
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "report/ChartData.h"
#include "report/ChartDrawing.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;

namespace tabrix {

class ChartsPanel;
class Printing;
class ReportSearch;
class ReportView;

class TextWindow : public QWidget {
  Q_OBJECT
 public:
  // The window for a file, or nothing when the file cannot be read.
  static TextWindow* open(const QString& path, bool editable, Printing& printing,
                          QWidget* parent = nullptr);
  ~TextWindow() override;

  // The control file's editor (nothing in a report window).
  QPlainTextEdit* editor() const { return editor_; }
  // The report's view (nothing in a control-file window).
  ReportView* report() const { return report_; }
  // Writes the text back to the file it came from, whole or not at all; false (after a
  // box naming the path and the reason) when that failed.
  bool save();
  // The control file's text, or the report's bytes unchanged, to another file.
  bool saveAs(const QString& path);

  // The report's parts (none in a control-file window).
  QListWidget* displays() const { return displays_; }
  QLineEdit* findField() const { return findField_; }
  QLabel* findStatus() const { return findStatus_; }
  QTabWidget* tabs() const { return tabs_; }
  // The Charts tab, once the results file is read and found to belong to the report.
  ChartsPanel* charts() const { return charts_; }
  // Why there are no charts (a results file refused or unreadable); hidden otherwise.
  QLabel* resultsNote() const { return resultsNote_; }
  // True while the results file is read or the displays are still being found.
  bool loading() const;
  bool displaysComplete() const { return displaysDone_; }

  // Shows a display's heading at the top of the text.
  void jumpToDisplay(int row);
  // Starts a search for the text from the cursor on (or back), once round the report; the
  // match is selected when found, "Not found" said otherwise.
  void find(const QString& text, bool backward = false);
  bool searching() const;
  void stopSearch();
  // The whole report (text and charts) as PDF or as one HTML file, whole or not at all;
  // false after a box (or when stopped).
  bool exportPdf(const QString& path);
  bool exportHtml(const QString& path);
  // The data file the report came from: an export is never written over it, nor over the
  // analysis' own files (tabrix-batch --html's rule).
  void setDataFile(const QString& path);

  // Printing all of a report larger than this is refused (a selection is printed); so is
  // a PDF of it.
  static constexpr qint64 kMaxPrintBytes = 32LL << 20;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TextWindow(const QString& path, bool editable, Printing& printing, QWidget* parent);
  bool writeTo(const QString& path);
  void print();
  QWidget* buildReportParts();
  void startLoadingResults();
  void poll();
  void takeDisplays();
  void takeResults();
  void checkDisplays();
  void refuseResults(const QString& why);
  void searchEnded();
  void countEnded();
  // Marks the display that holds a line in the displays list.
  void followDisplay(qint64 line);
  // The displays list as wide as its longest name (within reason), or as the user left it.
  void sizeDisplaysList();
  void exportDocument();
  bool exportAllowed(QString& path);

  QString path_;
  QString dataFile_;
  bool editable_;
  Printing& printing_;
  QPlainTextEdit* editor_ = nullptr;
  ReportView* report_ = nullptr;
  // The file's own line ends, kept when writing back.
  bool crlf_ = false;

  QListWidget* displays_ = nullptr;
  std::size_t displaysTaken_ = 0;
  bool displaysDone_ = false;
  QLineEdit* findField_ = nullptr;
  QLabel* findStatus_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  std::unique_ptr<ReportSearch> search_;
  qint64 searchFrom_ = 0;
  bool searchBackward_ = false;
  bool searchPending_ = false;
  // The matches counted once a search has found one: "N of M".
  std::unique_ptr<ReportSearch> counter_;
  bool countPending_ = false;
  QString searchText_;
  // Whether the match found last was reached by wrapping round the report.
  enum class Wrap { None, FromTheTop, FromTheEnd } wrap_ = Wrap::None;
  QSplitter* split_ = nullptr;
  bool listSized_ = false;
  QTabWidget* tabs_ = nullptr;
  ChartsPanel* charts_ = nullptr;
  QLabel* resultsNote_ = nullptr;
  QTimer* poll_ = nullptr;

  // The results file, read on a thread of its own.
  std::thread loader_;
  std::atomic<bool> loaded_{false};
  std::atomic<double> resultsProgress_{0};
  std::atomic<bool> closing_{false};  // ends the reading of the results file
  QLabel* chartsWaiting_ = nullptr;   // the Charts tab while the results file is read
  bool resultsTaken_ = false;
  std::optional<results::RunResults> results_;
  std::vector<Chart> builtCharts_;
  QString resultsProblem_;
};

}  // namespace tabrix
