// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/TextWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "app/AtomicFile.h"
#include "app/Host.h"
#include "app/OutputTarget.h"
#include "data/formats/FormatRegistry.h"
#include "gui/ChartsPanel.h"
#include "gui/MonoFont.h"
#include "gui/ReportSearch.h"
#include "gui/ReportView.h"
#include "gui/ScreenFit.h"
#include "platform/QtText.h"
#include "report/HtmlReport.h"
#include "report/PdfReport.h"
#include "report/Results.h"

namespace tabrix {

namespace {

// The find field: Escape stops a search under way.
class FindField : public QLineEdit {
 public:
  FindField(TextWindow* window, QWidget* parent) : QLineEdit(parent), window_(window) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Escape is taken only while a search runs; otherwise the line edit handles it as usual.
    if (event->key() == Qt::Key_Escape && window_->searching()) {
      window_->stopSearch();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  TextWindow* window_;
};

}  // namespace

TextWindow* TextWindow::open(const QString& path, bool editable, Printing& printing,
                             QWidget* parent) {
  // The unique_ptr deletes the half-built window when reading fails, so nullptr goes back with
  // nothing left behind; release at the end hands the window to its parent and WA_DeleteOnClose.
  std::unique_ptr<TextWindow> window(new TextWindow(path, editable, printing, parent));
  if (editable) {
    std::string content;
    if (!readWholeFile(bytes(path), content)) return nullptr;
    // One CRLF anywhere sets crlf_; every line is then held with LF, and writeTo turns every LF
    // back into CRLF, so a file with mixed endings is written with CRLF throughout.
    window->crlf_ = content.find("\r\n") != std::string::npos;
    QString text = qs(content);
    text.replace("\r\n", "\n");
    window->editor_->setPlainText(text);
    // Loading the text does not count as an edit, so closeEvent asks about unsaved changes only
    // after the user types.
    window->editor_->document()->setModified(false);
  } else {
    // The displays' headings are found while the file is indexed.
    window->report_->file().setHeadingRule("Display ", "=====");
    // The heading rule is set before open, so the indexing that open starts already collects the
    // headings.
    if (!window->report_->open(path, nullptr)) return nullptr;
    window->startLoadingResults();
    // The timer keeps taking headings and results as they come in; the direct call picks up
    // whatever is ready now.
    window->poll_->start();
    window->poll();
  }
  return window.release();
}

TextWindow::TextWindow(const QString& path, bool editable, Printing& printing, QWidget* parent)
    : QWidget(parent, Qt::Window), path_(path), editable_(editable), printing_(printing) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - Tabrix"));
  QWidget* view;
  if (editable) {
    editor_ = new QPlainTextEdit(this);
    editor_->setFont(monospaceFont());
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view = editor_;
  } else {
    report_ = new ReportView(this);
    view = buildReportParts();
  }

  auto* buttons = new QHBoxLayout;
  if (editable) {
    auto* saveButton = new QPushButton(tr("&Save"), this);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(saveButton);
  } else {
    auto* printButton = new QPushButton(tr("&Print..."), this);
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    auto* saveAsButton = new QPushButton(tr("Save &As..."), this);
    connect(saveAsButton, &QPushButton::clicked, this, [this] {
      const QString target = QFileDialog::getSaveFileName(
          this, tr("Save As"), path_, tr("Text files (*.out *.txt);;All files (*)"), nullptr,
          QFileDialog::DontUseNativeDialog);
      if (!target.isEmpty()) saveAs(target);
    });
    auto* exportButton = new QPushButton(tr("E&xport Report..."), this);
    exportButton->setToolTip(tr("The text and the charts as one PDF or HTML file"));
    connect(exportButton, &QPushButton::clicked, this, &TextWindow::exportDocument);
    buttons->addWidget(printButton);
    buttons->addWidget(saveAsButton);
    buttons->addWidget(exportButton);
  }
  // Find's status sits in the window's own row, where it has room to say all it says
  // whatever the width of the displays list; it belongs to the report's tab.
  if (findStatus_) {
    buttons->addSpacing(fontMetrics().averageCharWidth() * 2);
    buttons->addWidget(findStatus_);
    // Index 0 is the Report tab, the only one Find works in.
    connect(tabs_, &QTabWidget::currentChanged, findStatus_,
            [this](int index) { findStatus_->setVisible(index == 0); });
  }
  buttons->addStretch();
  auto* closeButton = new QPushButton(tr("&Close"), this);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(closeButton);

  auto* layout = new QVBoxLayout(this);
  if (resultsNote_) layout->addWidget(resultsNote_);
  layout->addWidget(view, 1);
  layout->addLayout(buttons);
  (report_ ? static_cast<QWidget*>(report_) : editor_)->setFocus();
  const QFontMetrics metrics(monospaceFont());
  // About 92 monospace characters wide, plus 240 pixels for the displays list, and 36 lines high.
  resize(metrics.horizontalAdvance(QString(92, 'x')) + (displays_ ? 240 : 0),
         metrics.height() * 36);
}

TextWindow::~TextWindow() {
  // The threads that read the report or the results end before what they read goes.
  if (search_) search_->stop();
  if (counter_) counter_->stop();
  closing_ = true;
  if (loader_.joinable()) loader_.join();
}

QWidget* TextWindow::buildReportParts() {
  displays_ = new QListWidget(this);
  displays_->setObjectName(QStringLiteral("displays"));
  displays_->setToolTip(tr("The report's displays: click one to go there"));
  // Clicks and Enter (itemActivated) both jump, so the list works from the keyboard as well.
  connect(displays_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { jumpToDisplay(displays_->row(item)); });
  connect(displays_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { jumpToDisplay(displays_->row(item)); });

  // Find: Ctrl+F, Enter (or F3) for the next, Shift+Enter (or Shift+F3) for the previous.
  search_ = std::make_unique<ReportSearch>();
  // A second search object counts the matches, so counting never holds up the next find on
  // search_.
  counter_ = std::make_unique<ReportSearch>();
  findField_ = new FindField(this, this);
  findField_->setPlaceholderText(tr("Find in the report"));
  findField_->setClearButtonEnabled(true);
  findField_->setMinimumWidth(findField_->fontMetrics().averageCharWidth() * 8);
  findStatus_ = new QLabel(this);
  // Room for the longest status it shows, so that a narrow window cuts nothing off.
  const QFontMetrics statusMetrics(findStatus_->font());
  // Sized for the widest status text with its largest expected numbers ("100%", "999 of 999"),
  // plus one character.
  findStatus_->setMinimumWidth(
      std::max({statusMetrics.horizontalAdvance(tr("Searching... %1%").arg(100)),
                statusMetrics.horizontalAdvance(tr("%1 of %2 (from the top)").arg(999).arg(999)),
                statusMetrics.horizontalAdvance(tr("%1 of %2 (from the end)").arg(999).arg(999))}) +
      statusMetrics.averageCharWidth());
  auto* next = new QPushButton(tr("&Next"), this);
  auto* previous = new QPushButton(tr("Pre&vious"), this);
  stopButton_ = new QPushButton(tr("&Stop"), this);
  // Shown only once searchEnded sees a search that takes a while.
  stopButton_->setVisible(false);
  connect(next, &QPushButton::clicked, this, [this] { find(findField_->text()); });
  connect(previous, &QPushButton::clicked, this, [this] { find(findField_->text(), true); });
  connect(stopButton_, &QPushButton::clicked, this, &TextWindow::stopSearch);
  connect(findField_, &QLineEdit::returnPressed, this, [this] {
    // Shift held with Enter searches backward.
    find(findField_->text(), QApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  auto* findShortcut = new QShortcut(QKeySequence::Find, this);
  connect(findShortcut, &QShortcut::activated, this, [this] {
    // Ctrl+F brings the Report tab forward, since the field is on it.
    if (tabs_) tabs_->setCurrentIndex(0);
    findField_->setFocus();
    findField_->selectAll();
  });
  auto* nextShortcut = new QShortcut(QKeySequence::FindNext, this);
  connect(nextShortcut, &QShortcut::activated, this, [this] { find(findField_->text()); });
  auto* previousShortcut = new QShortcut(QKeySequence::FindPrevious, this);
  connect(previousShortcut, &QShortcut::activated, this,
          [this] { find(findField_->text(), true); });
  auto* findLabel = new QLabel(tr("&Find:"), this);
  findLabel->setBuddy(findField_);
  auto* findRow = new QHBoxLayout;
  findRow->addWidget(findLabel);
  findRow->addWidget(findField_, 1);
  findRow->addWidget(previous);
  findRow->addWidget(next);
  findRow->addWidget(stopButton_);

  auto* textSide = new QWidget(this);
  auto* textLayout = new QVBoxLayout(textSide);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->addLayout(findRow);
  textLayout->addWidget(report_, 1);
  auto* split = new QSplitter(this);
  split_ = split;
  split->setObjectName(QStringLiteral("displaysSplitter"));
  // Neither side can be dragged down to nothing.
  split->setChildrenCollapsible(false);
  split->addWidget(displays_);
  split->addWidget(textSide);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  // A starting split; sizeDisplaysList replaces it once the list has names and the splitter is on
  // screen.
  split->setSizes({300, 800});
  // The width the user drags the list to is kept for the next report.
  connect(split, &QSplitter::splitterMoved, this, [this] {
    // Read back by sizeDisplaysList in the next report window.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tabrix"),
              QStringLiteral("Tabrix"))
        .setValue(QStringLiteral("ReportWindow/DisplaysWidth"), split_->sizes().value(0));
  });
  // The list marks the display in view as the text scrolls.
  connect(report_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { followDisplay(report_->topLine() + 1); });

  resultsNote_ = new QLabel(this);
  resultsNote_->setWordWrap(true);
  resultsNote_->setObjectName(QStringLiteral("resultsNote"));
  resultsNote_->setVisible(false);

  tabs_ = new QTabWidget(this);
  // With only the Report tab there is no tab bar; it appears when a Charts tab is added.
  tabs_->setTabBarAutoHide(true);
  tabs_->addTab(split, tr("&Report"));

  poll_ = new QTimer(this);
  poll_->setInterval(50);
  connect(poll_, &QTimer::timeout, this, &TextWindow::poll);
  return tabs_;
}

void TextWindow::startLoadingResults() {
  // Copies go to the thread, so it reads no member string the GUI thread could change.
  const QString resultsPath = resultsPathFor(path_), reportPath = path_;
  // A results file being read shows in its tab until its charts stand there.
  if (QFileInfo::exists(resultsPath)) {
    chartsWaiting_ = new QLabel(this);
    chartsWaiting_->setAlignment(Qt::AlignCenter);
    chartsWaiting_->setText(
        tr("Reading the results file %1...").arg(QFileInfo(resultsPath).fileName()));
    // Without a results file there is no placeholder; a Charts tab appears only if loadResults
    // still returns results.
    tabs_->addTab(chartsWaiting_, tr("C&harts"));
  }
  // The thread fills builtCharts_, results_ and resultsProblem_ before setting loaded_; the GUI
  // thread reads them only after seeing loaded_ and joining in takeResults.
  loader_ = std::thread([this, resultsPath, reportPath] {
    ResultsLoad load = loadResults(resultsPath, reportPath, &resultsProgress_, &closing_);
    if (load.results) builtCharts_ = buildCharts(*load.results);
    results_ = std::move(load.results);
    resultsProblem_ = load.problem;
    loaded_ = true;
  });
}

bool TextWindow::loading() const {
  return report_ && (!resultsTaken_ || !displaysDone_);
}

void TextWindow::poll() {
  if (!report_) return;
  if (!displaysDone_) takeDisplays();
  // Widths are known only once the splitter is visible, so sizing waits for that and for a first
  // name.
  if (!listSized_ && displaysTaken_ > 0 && split_->isVisible()) sizeDisplaysList();
  if (!resultsTaken_ && loaded_) takeResults();
  if (!resultsTaken_ && chartsWaiting_) {
    chartsWaiting_->setText(tr("Reading the results file %1... %2%")
                                .arg(QFileInfo(resultsPathFor(path_)).fileName())
                                .arg(static_cast<int>(resultsProgress_.load() * 100)));
  }
  if (searchPending_) searchEnded();
  if (countPending_ && !counter_->running()) countEnded();
  // The timer stops only when nothing is left to wait for; find and searchEnded start it again.
  if (displaysDone_ && resultsTaken_ && !searchPending_ && !countPending_ &&
      (listSized_ || displaysTaken_ == 0))
    poll_->stop();
}

void TextWindow::takeDisplays() {
  ReportFile& file = report_->file();
  // Read before the headings, so when it says complete the list fetched next is the final one; a
  // heading indexed in between is taken on the next poll.
  const bool complete = file.indexed();
  const std::vector<qint64> lines = file.headings();
  // displaysTaken_ counts the headings already listed, so each poll adds only new ones.
  for (; displaysTaken_ < lines.size(); ++displaysTaken_) {
    const qint64 line = lines[displaysTaken_];
    auto* item = new QListWidgetItem(file.lineText(line).trimmed(), displays_);
    // The heading's line number; the "no displays" row has none, and jumpToDisplay, followDisplay
    // and checkDisplays skip rows without it.
    item->setData(Qt::UserRole, line);
    item->setToolTip(item->text());  // whole, where a narrow list cuts the name short
  }
  if (!listSized_ && displaysTaken_ > 0 && split_->isVisible()) sizeDisplaysList();
  if (!complete) return;
  displaysDone_ = true;
  if (displays_->count() == 0) {
    auto* item = new QListWidgetItem(tr("(no displays in this report)"), displays_);
    // The placeholder row cannot be selected or clicked.
    item->setFlags(Qt::NoItemFlags);
  }
  checkDisplays();
}

void TextWindow::takeResults() {
  // loaded_ is set as the thread's last step, so this join returns at once and the thread's
  // results become visible here.
  if (loader_.joinable()) loader_.join();
  resultsTaken_ = true;
  // Noted before the placeholder goes, so the charts can take its place in view.
  const bool onCharts = chartsWaiting_ && tabs_->currentWidget() == chartsWaiting_;
  if (chartsWaiting_) {
    tabs_->removeTab(tabs_->indexOf(chartsWaiting_));
    chartsWaiting_->deleteLater();
    chartsWaiting_ = nullptr;
  }
  if (!results_) {
    // No results and no problem means there was no results file: no note is shown.
    if (!resultsProblem_.isEmpty()) refuseResults(resultsProblem_);
    return;
  }
  charts_ = new ChartsPanel(std::move(builtCharts_), this);
  charts_->setAnalysisFiles(analysisFilesOf(bytes(path_), bytes(dataFile_)));
  // The moved-from vector is cleared so it is left empty.
  builtCharts_.clear();
  tabs_->addTab(charts_, tr("C&harts"));
  if (onCharts) tabs_->setCurrentWidget(charts_);
  // takeDisplays and takeResults both call this; whichever finishes last does the check.
  checkDisplays();
}

void TextWindow::checkDisplays() {
  // Results whose displays are not the report's belong to another run.
  if (!displaysDone_ || !resultsTaken_ || !results_) return;
  std::vector<int> shown;
  for (int i = 0; i < displays_->count(); ++i) {
    if (displays_->item(i)->data(Qt::UserRole).isValid())
      shown.push_back(displayNumberOf(displays_->item(i)->text()));
  }
  const QString why = mismatchWithDisplays(*results_, shown);
  if (!why.isEmpty()) {
    refuseResults(tr("The results file %1 does not belong to the report %2 (%3; an older run?); "
                     "the report is shown without charts.")
                      .arg(resultsPathFor(path_), path_, why));
  }
}

void TextWindow::refuseResults(const QString& why) {
  resultsNote_->setText(why);
  resultsNote_->setVisible(true);
  if (charts_) {
    tabs_->removeTab(tabs_->indexOf(charts_));
    charts_->deleteLater();
    charts_ = nullptr;
  }
  // With results_ reset, an HTML export carries no results, only the note passed along with it.
  results_.reset();
}

void TextWindow::jumpToDisplay(int row) {
  if (!displays_ || row < 0 || row >= displays_->count()) return;
  const QVariant data = displays_->item(row)->data(Qt::UserRole);
  if (!data.isValid()) return;
  const qint64 line = data.toLongLong();
  if (tabs_) tabs_->setCurrentIndex(0);
  // An empty selection at the start of the heading moves the cursor there, so a Find starts from
  // that display.
  report_->setSelection({line, 0}, {line, 0});
  // The rule above the heading at the top of the view.
  report_->scrollToLine(std::max<qint64>(0, line - 1));
  report_->setFocus();
}

void TextWindow::find(const QString& text, bool backward) {
  if (!report_ || text.isEmpty()) return;
  ReportFile& file = report_->file();
  const ReportView::Position at = report_->selectionStart();
  qint64 from = file.offsetAt(at.line, at.column);
  // A position offsetAt cannot map gives a negative offset; the search then starts from the top.
  if (from < 0) from = 0;
  // Going on from a match: past its first byte; going back: before it.
  if (!backward && report_->hasSelection()) from += 1;
  searchFrom_ = from;
  searchBackward_ = backward;
  searchText_ = text;
  // A count still running for the last text is dropped before the new search starts.
  counter_->stop();
  countPending_ = false;
  search_->start(file, text, from, backward);
  searchPending_ = true;
  findStatus_->clear();
  poll_->start();
  poll();
}

bool TextWindow::searching() const {
  return searchPending_;
}

void TextWindow::stopSearch() {
  if (!searchPending_) return;
  search_->stop();
  searchPending_ = false;
  stopButton_->setVisible(false);
  findStatus_->setText(tr("Stopped"));
  counter_->stop();
  countPending_ = false;
}

void TextWindow::searchEnded() {
  if (search_->running()) {
    // Progress only for a search that takes a while, so a quick one does not flicker.
    if (search_->progress() > 0.0 && report_->file().size() > ReportSearch::kPiece) {
      stopButton_->setVisible(true);
      findStatus_->setText(tr("Searching... %1%").arg(static_cast<int>(search_->progress() * 100)));
    }
    return;
  }
  ReportFile& file = report_->file();
  const qint64 found = search_->found();
  if (found < 0) {
    searchPending_ = false;
    stopButton_->setVisible(false);
    findStatus_->setText(tr("Not found"));
    return;
  }
  const qint64 line = file.lineAt(found);
  // searchPending_ stays true, which also keeps the poll timer running, so the next poll tries
  // again.
  if (line < 0) return;  // the index has not reached the match yet: a moment more
  searchPending_ = false;
  stopButton_->setVisible(false);
  const int c0 = file.columnAt(line, found);
  // At least one column wide, so the match is always visibly selected.
  const int c1 = std::max(c0 + 1, file.columnAt(line, found + search_->length()));
  report_->setSelection({line, c0}, {line, c1});
  // A forward search from offset 500 that finds 120 has wrapped from the top; a backward one from
  // 500 that finds 700 has wrapped from the end.
  const bool wrapped = searchBackward_ ? found >= searchFrom_ : found < searchFrom_;
  wrap_ = !wrapped ? Wrap::None : searchBackward_ ? Wrap::FromTheEnd : Wrap::FromTheTop;
  findStatus_->setText(wrap_ == Wrap::None         ? QString()
                       : wrap_ == Wrap::FromTheEnd ? tr("From the end")
                                                   : tr("From the top"));
  followDisplay(line);
  // Then the matches are counted, and the status says which one this is.
  counter_->startCount(file, searchText_, found);
  countPending_ = true;
  poll_->start();
}

void TextWindow::countEnded() {
  countPending_ = false;
  // When the count was stopped or could not place the match (ordinal 0), the wrap status set by
  // searchEnded stays.
  if (!counter_->counted() || counter_->ordinal() == 0) return;
  const QString count = wrap_ == Wrap::None         ? tr("%1 of %2")
                        : wrap_ == Wrap::FromTheEnd ? tr("%1 of %2 (from the end)")
                                                    : tr("%1 of %2 (from the top)");
  findStatus_->setText(count.arg(counter_->ordinal()).arg(counter_->matches()));
}

void TextWindow::followDisplay(qint64 line) {
  if (!displays_) return;
  // The last display whose heading stands at or above the line (the list is in file order).
  int lo = 0, hi = displays_->count() - 1, row = -1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const QVariant at = displays_->item(mid)->data(Qt::UserRole);
    if (at.isValid() && at.toLongLong() <= line) {
      row = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (row < 0) {
    displays_->clearSelection();
    // Above the first heading no display is marked.
    displays_->setCurrentRow(-1);
    return;
  }
  if (displays_->currentRow() != row) displays_->setCurrentRow(row);
}

void TextWindow::sizeDisplaysList() {
  // Set first so the sizing runs only once, whichever of poll, takeDisplays or showEvent gets here
  // first.
  listSized_ = true;
  const int kept = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tabrix"),
                             QStringLiteral("Tabrix"))
                       .value(QStringLiteral("ReportWindow/DisplaysWidth"), 0)
                       .toInt();
  // Whole names: the longest one the report can have, with room for the scroll bar.
  const QString longest = QStringLiteral("Display 12. Baseline-adjusted least squares ratings");
  const int names = std::max(displays_->sizeHintForColumn(0),
                             displays_->fontMetrics().horizontalAdvance(longest)) +
                    2 * displays_->frameWidth() +
                    displays_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
  const int total = split_->width();
  // What the user chose stands as far as the text keeps some room; a measured width takes
  // half the window at most, and leaves the find row its whole width (on a small screen
  // the names are cut short then, and shown whole in their tooltips).
  const int findRow = split_->widget(1)->minimumSizeHint().width();
  // With total 1000, findRow 600 and names 320 and nothing kept, the bound is max(80, min(500,
  // 400)) = 400 and the width 320; a kept width of 900 is held to 850.
  const int width = kept > 0
                        ? std::clamp(kept, 80, std::max(80, total - 150))
                        : std::clamp(names, 80, std::max(80, std::min(total / 2, total - findRow)));
  // The text side keeps at least 100 pixels.
  split_->setSizes({width, std::max(100, total - width)});
}

void TextWindow::setDataFile(const QString& path) {
  dataFile_ = path;
  // A panel already shown gets the new list now; one made later gets it in takeResults.
  if (charts_) charts_->setAnalysisFiles(analysisFilesOf(bytes(path_), bytes(dataFile_)));
}

// False after a box when the export may not be written at path; a link to a regular file
// is written through (path becomes the file it reaches).
bool TextWindow::exportAllowed(QString& path) {
  std::string target = bytes(path);
  // outputNameFault may rewrite target (a link resolved to the file it reaches), so path is taken
  // back from target.
  const std::string fault =
      outputNameFault(target, analysisFilesOf(bytes(path_), bytes(dataFile_)));
  if (!fault.empty()) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"), qs(fault));
    return false;
  }
  path = qs(target);
  return true;
}

bool TextWindow::exportPdf(const QString& requested) {
  QString path = requested;
  if (!exportAllowed(path)) return false;
  // A PDF of a report larger than kMaxPrintBytes (32 MB) is refused before any writing starts.
  if (report_->file().size() > kMaxPrintBytes) {
    QMessageBox::information(
        this, QStringLiteral("Tabrix"),
        tr("That is more than %1 MB of report for a PDF. Export it as HTML, or Save As "
           "keeps the text.")
            .arg(kMaxPrintBytes >> 20));
    return false;
  }
  // The bar counts in thousandths; with a minimum duration of 500 ms a quick write shows no
  // dialog.
  QProgressDialog progress(tr("Writing %1...").arg(QFileInfo(path).fileName()), tr("Cancel"), 0,
                           1000, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  const PdfOutcome out = writePdfReport(
      path, path_, charts_ ? charts_->charts() : std::vector<Chart>{}, [&](double done) {
        progress.setValue(static_cast<int>(done * 1000));
        // Returning false asks the writer to stop; out.cancelled then ends the export with no box.
        return !progress.wasCanceled();
      });
  if (out.cancelled) return false;
  if (!out.ok) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"), out.error);
    return false;
  }
  return true;
}

bool TextWindow::exportHtml(const QString& requested) {
  QString path = requested;
  if (!exportAllowed(path)) return false;
  // The wait cursor comes off before any error box is shown.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const HtmlOutcome out = writeHtmlReport(
      path, path_, results_, resultsNote_->isVisible() ? resultsNote_->text() : QString());
  QApplication::restoreOverrideCursor();
  if (!out.ok) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"), out.error);
    return false;
  }
  return true;
}

void TextWindow::exportDocument() {
  QString selected;
  const QFileInfo info(path_);
  QString target = QFileDialog::getSaveFileName(
      this, tr("Export Report"), info.dir().filePath(info.completeBaseName() + ".pdf"),
      tr("PDF document (*.pdf);;HTML page (*.html)"), &selected, QFileDialog::DontUseNativeDialog);
  if (target.isEmpty()) return;
  // A name without an extension takes it from the filter chosen: "report" with the HTML filter
  // becomes "report.html"; any extension the HTML check does not accept is written as PDF.
  if (!hasFileExtension(target.toStdString()))
    target += selected.contains("html") ? ".html" : ".pdf";
  if (isHtmlFileName(target.toStdString()))
    exportHtml(target);
  else
    exportPdf(target);
}

bool TextWindow::writeTo(const QString& path) {
  QString text = editor_->toPlainText();
  if (crlf_) text.replace('\n', "\r\n");
  const std::string content = bytes(text);
  const WriteResult result =
      writeFileAtomically(bytes(path), [&content](std::ostream& out) { out << content; });
  if (!result.ok) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"),
                          tr("Could not write %1:\n%2").arg(path, qs(result.error)));
    return false;
  }
  return true;
}
bool TextWindow::save() {
  if (!editor_) return false;
  if (!writeTo(path_)) return false;
  // Cleared only on success; saveAs never clears it, since the editor's own file is still unsaved.
  editor_->document()->setModified(false);
  return true;
}

bool TextWindow::saveAs(const QString& path) {
  if (editor_) return writeTo(path);
  QString why;
  // The report's bytes are copied from its file, not from the view.
  if (!report_->file().copyTo(path, &why)) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"),
                          tr("Could not write %1:\n%2").arg(path, why));
    return false;
  }
  return true;
}

void TextWindow::print() {
  QString text;
  if (editor_) {
    const QTextCursor cursor = editor_->textCursor();
    const auto range = printing_.printDialog(cursor.hasSelection());
    if (!range) return;
    // QTextCursor gives line breaks in a selection as U+2029, which becomes '\n' for printing.
    text = *range == PrintRange::Selection ? cursor.selectedText().replace(QChar(0x2029), '\n')
                                           : editor_->toPlainText();
  } else {
    const auto range = printing_.printDialog(report_->hasSelection());
    if (!range) return;
    bool tooLarge = false;
    if (*range == PrintRange::Selection) {
      // The selection is read up to kMaxPrintBytes; a larger one sets tooLarge.
      text = report_->selectedText(kMaxPrintBytes, &tooLarge);
    } else if (report_->file().size() > kMaxPrintBytes) {
      tooLarge = true;
    } else {
      // The whole report is read at once only because its size is under kMaxPrintBytes.
      const QByteArray all = report_->file().read(0, report_->file().size());
      if (!printing_.printText(
              std::string(all.constData(), static_cast<std::size_t>(all.size())))) {
        QMessageBox::warning(this, QStringLiteral("Tabrix"), tr("The text could not be printed."));
      }
      return;
    }
    if (tooLarge) {
      QMessageBox::information(
          this, QStringLiteral("Tabrix"),
          tr("That is more than %1 MB of report to print. Select the part to print.")
              .arg(kMaxPrintBytes >> 20));
      return;
    }
  }
  if (!printing_.printText(bytes(text))) {
    QMessageBox::warning(this, QStringLiteral("Tabrix"), tr("The text could not be printed."));
  }
}

void TextWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Headings may arrive before the window is shown, while the splitter is still hidden and poll
  // cannot size the list, so the first show does it.
  if (split_ && !listSized_ && displaysTaken_ > 0) sizeDisplaysList();
  // Wholly on the screen, the frame the desktop puts round it included.
  if (!event->spontaneous()) QTimer::singleShot(0, this, [this] { fitOnScreen(*this); });
}

void TextWindow::closeEvent(QCloseEvent* event) {
  if (editable_ && editor_->document()->isModified()) {
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Tabrix"), tr("Save the changes to %1?").arg(path_),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // A Save that fails keeps the window open, as Cancel does; Discard closes it unsaved.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

}  // namespace tabrix
