// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/AtomicFile.h"
#include "app/RecentFiles.h"
#include "app/WindowSettings.h"
#include "engine/EngineRun.h"
#include "gui/Dialogs.h"
#include "gui/FieldBinder.h"
#include "gui/GridModel.h"
#include "gui/ScreenFit.h"
#include "gui/TextWindow.h"
#include "params/ParamRules.h"
#include "platform/QtText.h"
#include "root/MainLogic.h"
#include "wizard/FileOpener.h"
#include "wizard/Layout.h"
#include "wizard/Wizard.h"

namespace tabrix {

namespace {

// Makes a label that shows its text as plain text, so a '<' in a caption is never read as markup.
// With a buddy, the label's shortcut key moves focus to that widget.
QLabel* caption(const QString& text, QWidget* parent, QWidget* buddy = nullptr) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  if (buddy) l->setBuddy(buddy);
  return l;
}

// Starts from the label's own font and only sets it bold, so headings keep the font size the rest
// of the page uses.
QLabel* heading(const QString& text, QWidget* parent) {
  auto* l = caption(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// The pages scroll when the screen is smaller than they need; the window asks for the room
// that shows them whole.
class PagesArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // Asks for the inner widget's minimum size plus the frame on both sides. With a 1-pixel frame
  // and pages needing 900 x 600, the hint is 902 x 602. With the NoFrame shape set in the
  // constructor, frameWidth() is 0 and the hint is the pages' minimum itself. Without a widget it
  // falls back to the base hint.
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return widget() ? widget()->minimumSize() + QSize(frame, frame) : QScrollArea::sizeHint();
  }
};

// An untitled group box that paints its own background, so nothing behind a page shows through it.
// Callers set the title from the page field.
QGroupBox* pageFrame(QWidget* parent) {
  auto* g = new QGroupBox(parent);
  g->setAutoFillBackground(true);
  return g;
}

}  // namespace

// host_ hands the core the Qt services, the settings, the process runner and this window. The core
// object is made only after qtHost_ has its parent widget.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), host_{qtHost_, qtHost_, qtHost_, qtHost_, settings_, processes_, *this} {
  qtHost_.setParentWidget(this);
  logic_ = std::make_unique<MainLogic>(host_);
  opener_ = std::make_unique<FileOpener>(*logic_);
  setAcceptDrops(true);
  // The binder is a child of the window. After each user event it handles, the grid is re-read
  // through refreshGrid.
  binder_ = new FieldBinder(this);
  connect(binder_, &FieldBinder::userEventDone, this, &MainWindow::refreshGrid);
  setWindowTitle(qs(logic_->frmMain.caption()));
  // The window's icon is the application's own (set by the program at start).

  buildMenus();
  buildToolbar();
  buildStatusBar();
  auto* area = new PagesArea(this);
  area->setObjectName(QStringLiteral("pagesArea"));
  area->setFrameShape(QFrame::NoFrame);
  // pages_ grows with the scroll area but never below the minimum set further down. Scroll bars
  // therefore appear only when the area is smaller than that minimum.
  area->setWidgetResizable(true);
  pages_ = new QWidget(area);
  // pages_ has no layout: its resize events reach eventFilter, which places every page by hand in
  // placePages.
  pages_->installEventFilter(this);
  area->setWidget(pages_);
  setCentralWidget(area);
  buildDataPage();
  buildInputPage();
  buildOutputPage();
  buildSummaryPage();
  buildInstructions();
  giveKeys();

  // The window never gets smaller than its pages need, so no control overlaps another.
  QSize need;
  // Only these three pages have layouts that can report a size. The data and summary frames get
  // their children's places from placePages.
  for (QWidget* page : {static_cast<QWidget*>(fraInput_), static_cast<QWidget*>(fraOutput_),
                        static_cast<QWidget*>(fraInstructions_)}) {
    // expandedTo keeps the larger width and the larger height separately: 700 x 400 and 500 x 600
    // give 700 x 600.
    need = need.expandedTo(page->minimumSizeHint());
  }
  pages_->setMinimumSize(need);
  // Runs last, so PagesArea's size hint already reflects the pages' minimum when the window size
  // is chosen.
  restoreSettings();
}

// The destructor body runs before logic_ is destroyed. Every link from widgets and callbacks to
// the fields is cut here first, and the page widgets are deleted while the fields still exist.
MainWindow::~MainWindow() {
  // The fields go with the logic object; no widget may reach them after this.
  binder_->detach();
  logic_->grid.popupRequested = nullptr;
  logic_->grid.refilled = nullptr;
  if (pcaDialog_) pcaDialog_->detach();
  // Puts back the wait cursor that setBusy left on.
  if (busyDepth_ > 0) QApplication::restoreOverrideCursor();
  // pcaDialog_ is a guarded pointer, so this deletes nothing when the dialog is already gone. The
  // same holds for each closed text window below.
  delete pcaDialog_.data();
  for (const auto& w : textWindows_) delete w.data();
  // Deleted here, while logic_ still lives, rather than later with the window's other children.
  delete pages_;
}

MainForm& MainWindow::form() {
  return logic_->frmMain;
}

QObject* MainWindow::view(const std::string& fieldName) const {
  return binder_->viewOf(fieldName);
}

// Closed windows leave null guarded pointers in textWindows_; they are skipped, so only open
// windows are returned.
QList<TextWindow*> MainWindow::textWindows() const {
  QList<TextWindow*> out;
  for (const auto& w : textWindows_) {
    if (w) out << w.data();
  }
  return out;
}

// Twips to pixels at the window's horizontal logical DPI, used for both axes. At 96 dpi there are
// 15 twips per pixel, so px(600) is about 40.
int MainWindow::px(double t) const {
  return twipsToPixels(t, logicalDpiX());
}

// The inverse of px: at 96 dpi, 900 pixels give 13,500 twips.
double MainWindow::twips(double pixels) const {
  return pixelsToTwips(pixels, logicalDpiX());
}

// The menus and their items start with no text; binder_ ties each one to its field on the main
// form.
void MainWindow::buildMenus() {
  auto* file = menuBar()->addMenu(QString());
  binder_->menu(form().mnuFile, file);
  binder_->action(form().mnuFileNew, file->addAction(QString()));
  binder_->action(form().mnuFileOpen, file->addAction(QString()));
  // The recent-files list has no field. It is filled now and again each time it is about to show,
  // so entries and the existence of each file are current.
  recentMenu_ = file->addMenu(tr("Recent &Files"));
  recentMenu_->setObjectName(QStringLiteral("mnuRecentFiles"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentFilesMenu);
  fillRecentFilesMenu();
  file->addSeparator();
  binder_->action(form().mnuFileSave, file->addAction(QString()));
  binder_->action(form().mnuFileSaveAs, file->addAction(QString()));
  file->addSeparator();
  binder_->action(form().mnuPrtSetup, file->addAction(QString()));
  file->addSeparator();
  binder_->action(form().mnuFileExit, file->addAction(QString()));
  // The recent files can be opened before the first import: the File menu itself stays
  // open to the user, and while mnuFile is disabled so are its own items.
  QPointer<QMenu> fileMenu(file);
  MainForm& f = form();
  // One list is shared by every copy of the callback, one copy per field it is registered on.
  auto items = std::make_shared<std::vector<PageField*>>(
      std::vector<PageField*>{&f.mnuFileNew, &f.mnuFileOpen, &f.mnuFileSave, &f.mnuFileSaveAs,
                              &f.mnuPrtSetup, &f.mnuFileExit});
  // Called on any property change of mnuFile or its items, and acts only on Enabled. The File menu
  // itself is kept enabled, and each item's action is on only when both mnuFile and the item are
  // enabled. Example: with mnuFile disabled and mnuFileOpen enabled, Open is greyed. Recent Files
  // is not in the list and stays usable.
  auto apply = [this, fileMenu, items](PageField&, FieldProperty p) {
    if (!fileMenu || p != FieldProperty::Enabled) return;
    fileMenu->menuAction()->setEnabled(true);
    const bool menuOn = form().mnuFile.enabled();
    for (PageField* item : *items) {
      if (auto* a = viewAs<QAction>(item->name())) a->setEnabled(menuOn && item->enabled());
    }
  };
  form().mnuFile.addView(apply);
  for (PageField* item : *items) item->addView(apply);
  // Applied once now, so the starting state holds before any field changes.
  apply(form().mnuFile, FieldProperty::Enabled);

  auto* help = menuBar()->addMenu(QString());
  binder_->menu(form().mnuHelp, help);
  binder_->action(form().mnuHelpInstructions, help->addAction(QString()));
  help->addSeparator();
  binder_->action(form().mnuHelpAbout, help->addAction(QString()));

  // Never in the menu bar: the grid's pop-up.
  copyMenu_ = new QMenu(this);
  binder_->menu(form().mnuCopy, copyMenu_);
  binder_->action(form().mnuCopySel, copyMenu_->addAction(QString()));
  binder_->action(form().mnuPrintSel, copyMenu_->addAction(QString()));
}

// The wizard's keys, shown in the menus and tooltips. The parameter file's commands take
// the standard keys on the File menu's items (the toolbar's Open and Save name them too).
void MainWindow::giveKeys() {
  // A key given here also shows in the item's menu text and tooltip.
  binder_->giveKey(form().mnuFileNew, QKeySequence::New);
  binder_->giveKey(form().mnuFileOpen, QKeySequence::Open);
  binder_->giveKey(form().mnuFileSave, QKeySequence::Save);
  binder_->giveKey(form().mnuFileSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  binder_->giveKey(form().mnuPrtSetup, QKeySequence::Print);
  binder_->giveKey(form().mnuFileExit, QKeySequence(Qt::CTRL | Qt::Key_Q));
  binder_->giveKey(form().tbOpen, QKeySequence::Open, false);
  binder_->giveKey(form().tbSave, QKeySequence::Save, false);
  binder_->giveKey(form().tbBack, QKeySequence(Qt::ALT | Qt::Key_Left));
  binder_->giveKey(form().tbForward, QKeySequence(Qt::ALT | Qt::Key_Right));
  binder_->giveKey(form().tbHelp, QKeySequence(Qt::Key_F1));
  binder_->giveKey(form().btnOpenData, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  binder_->giveKey(form().btnRun, QKeySequence(Qt::Key_F5));
  // The first thing to type is the missing value.
  if (auto* missing = viewAs<QWidget>("missingValue")) missing->setFocus();
}

void MainWindow::buildToolbar() {
  auto* bar = addToolBar(QStringLiteral("tbToolBar"));
  bar->setObjectName(QStringLiteral("tbToolBar"));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Without this, a right click on the bar would open the main window's menu for hiding toolbars.
  bar->setContextMenuPolicy(Qt::PreventContextMenu);
  const QStyle::StandardPixmap icons[7] = {QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
                                           QStyle::SP_CustomBase,       QStyle::SP_ArrowBack,
                                           QStyle::SP_ArrowForward,     QStyle::SP_CustomBase,
                                           QStyle::SP_DialogHelpButton};
  // Slots are numbered 1 to 7 and icons[position - 1] holds each slot's icon. A slot with no
  // button becomes a separator, and its icon entry goes unused.
  for (int position = 1; position <= 7; ++position) {
    PageField* button = form().toolbarButton(position);
    if (!button) {
      bar->addSeparator();
      continue;
    }
    QAction* a = bar->addAction(style()->standardIcon(icons[position - 1]), QString());
    binder_->action(*button, a, false);
    // Tab reaches the toolbar too, before the page below it.
    if (QWidget* tool = bar->widgetForAction(a)) tool->setFocusPolicy(Qt::TabFocus);
    // The field's click runs the command in the core. The grid is re-read afterwards because a
    // command such as Open may refill it.
    connect(a, &QAction::triggered, this, [this, button] {
      button->click();
      refreshGrid();
    });
  }
  bar->addSeparator();
  // Clear and Example sit on the toolbar itself; a toolbar widget shows through its action.
  for (PageField* field : {&form().btnReset, &form().btnSample}) {
    PageField& f = *field;
    auto* button = binder_->button(f, bar);
    button->setMinimumWidth(80);
    QAction* holder = bar->addWidget(button);
    holder->setVisible(f.visible());
    button->setVisible(true);
    QPointer<QAction> ph(holder);
    f.addView([ph](PageField& fld, FieldProperty p) {
      if (ph && p == FieldProperty::Visible) ph->setVisible(fld.visible());
    });
  }
}

// The field's panel takes all spare width; the clock sits at the right as a permanent widget.
void MainWindow::buildStatusBar() {
  auto* panel = binder_->label(form().sbStatusBar, statusBar());
  panel->setContentsMargins(4, 0, 4, 0);
  statusBar()->addWidget(panel, 1);
  clock_ = new QLabel(statusBar());
  clock_->setObjectName(QStringLiteral("sbClock"));
  clock_->setContentsMargins(8, 0, 8, 0);
  statusBar()->addPermanentWidget(clock_);
  // Shows the time in the locale's short format. The first call fills the label at once, and the
  // one-second timer then keeps it current within a second of each change.
  auto tick = [this] {
    clock_->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
  };
  tick();
  clockTimer_ = new QTimer(this);
  connect(clockTimer_, &QTimer::timeout, this, tick);
  clockTimer_->start(1000);
}

// The data frame has no layout. The top row, the count labels, the grid and the instructions are
// all placed in placePages.
void MainWindow::buildDataPage() {
  fraData_ = pageFrame(pages_);
  binder_->frame(form().fraData, fraData_);
  fraData_->setTitle(qs(form().fraData.text()));

  dataTopRow_ = new QWidget(fraData_);
  auto* row = new QHBoxLayout(dataTopRow_);
  row->setContentsMargins(0, 0, 0, 0);
  PageField& missing = form().missingValue;
  auto* missingBox = binder_->lineEdit(missing, dataTopRow_);
  missingBox->setFixedWidth(60);
  // The caption's shortcut key puts focus in the missing-value box.
  auto* missingCaption = caption(tr("&Missing value:"), dataTopRow_, missingBox);
  // The caption comes and goes with its box.
  missingCaption->setVisible(missing.visible());
  QPointer<QLabel> pc(missingCaption);
  missing.addView([pc](PageField& f, FieldProperty p) {
    if (pc && p == FieldProperty::Visible) pc->setVisible(f.visible());
  });
  row->addWidget(missingCaption);
  row->addWidget(missingBox);
  row->addSpacing(8);
  row->addWidget(binder_->button(form().btnOpenData, dataTopRow_));
  row->addWidget(binder_->button(form().btnMissVal, dataTopRow_));
  row->addWidget(binder_->button(form().btnTranspose, dataTopRow_));
  row->addStretch();

  // Placed by hand in placePages, which finds them again by field name.
  for (PageField* label : {&form().lblOb, &form().lblObNum, &form().lblStim, &form().lblStimNum}) {
    binder_->label(*label, fraData_);
  }

  // The three instruction texts stacked in one widget. placePages gives it the grid's place, 8
  // pixels lower.
  dataInstructions_ = new QWidget(fraData_);
  auto* texts = new QVBoxLayout(dataInstructions_);
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(10);
  for (PageField* text : {&form().lbl28, &form().lbl29, &form().lbl30}) {
    auto* l = binder_->label(*text, dataInstructions_);
    l->setWordWrap(true);
    texts->addWidget(l);
  }
  texts->addStretch();

  PageField& gridField = form().MSFlexGrid1;
  grid_ = new GridView(*logic_, gridField, fraData_);
  binder_->frame(gridField, grid_);
  // The core asks for the pop-up (right button) and says when it refilled the grid.
  logic_->grid.popupRequested = [this](int x, int y) {
    copyMenu_->popup(grid_->viewport()->mapToGlobal(QPoint(x, y)));
  };
  // Both callbacks capture this, which is why the destructor clears them.
  logic_->grid.refilled = [this] { refreshGrid(); };
  // A refill of the grid shows in the counts and the grid's visibility.
  for (PageField* shown : {&form().MSFlexGrid1, &form().lblObNum, &form().lblStimNum}) {
    // Any property change on these fields re-reads the grid. GridModel resets only when the grid's
    // generation or size changed, so repeated calls cost little.
    shown->addView([this](PageField&, FieldProperty) { refreshGrid(); });
  }
}

// Multi-line fields get a multi-line editor, the others a line edit. A positive width fixes the
// width in pixels; 0 leaves it to the layout.
QWidget* MainWindow::inputEdit(PageField& f, QWidget* parent, int width) {
  QWidget* w = f.multiLine() ? static_cast<QWidget*>(binder_->multiLineEdit(f, parent))
                             : static_cast<QWidget*>(binder_->lineEdit(f, parent));
  if (width > 0) w->setFixedWidth(width);
  return w;
}

// The caption text is the field's own label, and the buddy gets focus from its shortcut key.
QLabel* MainWindow::fieldCaption(const PageField& f, QWidget* parent, QWidget* buddy) {
  return caption(qs(f.label()), parent, buddy);
}

// The response scales keep their natural width (stretch 0). The right column takes the spare
// width, and its closing stretch keeps the conditions and removals at the top.
void MainWindow::buildInputPage() {
  fraInput_ = pageFrame(pages_);
  binder_->frame(form().fraInput, fraInput_);
  fraInput_->setTitle(qs(form().fraInput.text()));
  auto* page = new QVBoxLayout(fraInput_);
  page->setSpacing(8);
  page->addLayout(inputTitleRows(fraInput_));

  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  page->addLayout(columns, 1);
  columns->addWidget(responseScaleFrame(fraInput_), 0);

  auto* right = new QVBoxLayout;
  right->setSpacing(8);
  columns->addLayout(right, 1);
  right->addWidget(conditionFrame(fraInput_));
  right->addWidget(removalFrame(fraInput_));
  right->addStretch();
}

// Title, path and names.
QGridLayout* MainWindow::inputTitleRows(QWidget* parent) {
  // Four columns: captions in 0 and 2, boxes in 1 and 3. The title spans columns 1 to 3. Stretch 3
  // against 1 gives the path three quarters of any spare width, for example 300 of 400 spare
  // pixels.
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(8);
  QWidget* title = inputEdit(form().intitle, parent);
  top->addWidget(fieldCaption(form().intitle, parent, title), 0, 0);
  top->addWidget(title, 0, 1, 1, 3);
  QWidget* path = inputEdit(form().path, parent);
  QWidget* names = inputEdit(form().names, parent);
  top->addWidget(fieldCaption(form().path, parent, path), 1, 0);
  top->addWidget(path, 1, 1);
  top->addWidget(fieldCaption(form().names, parent, names), 1, 2);
  top->addWidget(names, 1, 3);
  top->setColumnStretch(1, 3);
  top->setColumnStretch(3, 1);
  return top;
}

// Response scales: input above output.
QGroupBox* MainWindow::responseScaleFrame(QWidget* parent) {
  // Eleven columns: captions in column 0, the ten scale values in 1 to 10. Input takes rows 0 to 3
  // (heading, counts, values, presets). A 10-pixel gap is row 4, output takes rows 5 to 8, and row
  // 9 takes the spare height.
  auto* scales = pageFrame(parent);
  binder_->frame(form().fraResScale, scales);
  scales->setTitle(qs(form().fraResScale.text()));
  auto* scaleGrid = new QGridLayout(scales);
  scaleGrid->setHorizontalSpacing(4);
  scaleGrid->setVerticalSpacing(6);
  int row = 0;
  for (ScaleFields* side : {&form().in, &form().out}) {
    if (side == &form().out) {
      scaleGrid->setRowMinimumHeight(row++, 10);
    }
    scaleGrid->addWidget(heading(side == &form().in ? tr("Input") : tr("Output"), scales), row++, 0,
                         1, 11);
    // Created in the order the keyboard visits them: the count, the scale, its missing value.
    QWidget* res = inputEdit(side->res, scales, 44);
    QWidget* values[10];
    // Moving any of these three creations changes the order in which Tab visits the boxes.
    for (int i = 1; i <= 10; ++i) values[i - 1] = inputEdit(*side->values[i - 1], scales, 38);
    QWidget* mis = inputEdit(side->mis, scales, 52);
    auto* counts = new QHBoxLayout;
    counts->addWidget(fieldCaption(side->res, scales, res));
    counts->addWidget(res);
    counts->addSpacing(16);
    counts->addWidget(fieldCaption(side->mis, scales, mis));
    counts->addWidget(mis);
    counts->addStretch();
    scaleGrid->addLayout(counts, row++, 0, 1, 11);
    for (int i = 1; i <= 10; ++i) scaleGrid->addWidget(values[i - 1], row, i);
    // The first value's label captions the whole row of ten values.
    scaleGrid->addWidget(fieldCaption(*side->values[0], scales, values[0]), row++, 0);
    auto* presets = new QHBoxLayout;
    presets->setSpacing(4);
    for (PageField* preset : side->presets) {
      auto* b = binder_->button(*preset, scales);
      // Lets the preset buttons shrink, so their row fits within the ten value columns.
      b->setMinimumWidth(10);
      presets->addWidget(b);
    }
    scaleGrid->addLayout(presets, row++, 1, 1, 10);
  }
  scaleGrid->setRowStretch(row, 1);
  return scales;
}

// Conditions: the count, then five rows of name and range.
QGroupBox* MainWindow::conditionFrame(QWidget* parent) {
  // Row 0 holds the count. Rows 1 and 2 hold the headings, with Name spanning both rows and
  // Includes spanning the From and to columns. The five conditions fill rows 3 to 7, and column 4
  // takes the spare width so the boxes keep their fixed widths.
  auto* cond = pageFrame(parent);
  binder_->frame(form().fraCond, cond);
  cond->setTitle(qs(form().fraCond.text()));
  auto* condGrid = new QGridLayout(cond);
  condGrid->setHorizontalSpacing(6);
  condGrid->setVerticalSpacing(4);
  QWidget* count = inputEdit(form().conditions, cond, 50);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(fieldCaption(form().conditions, cond, count));
  countRow->addWidget(count);
  countRow->addStretch();
  condGrid->addLayout(countRow, 0, 0, 1, 4);
  condGrid->addWidget(heading(tr("Name"), cond), 1, 1, 2, 1, Qt::AlignBottom);
  condGrid->addWidget(heading(tr("Includes"), cond), 1, 2, 1, 2, Qt::AlignHCenter);
  condGrid->addWidget(caption(tr("From"), cond), 2, 2, Qt::AlignHCenter);
  condGrid->addWidget(caption(tr("to"), cond), 2, 3, Qt::AlignHCenter);
  for (int c = 1; c <= 5; ++c) {
    // Condition c, numbered from 1, is con[c - 1].
    ConditionFields& row = form().con[std::size_t(c - 1)];
    condGrid->addWidget(caption(QString::number(c), cond), c + 2, 0, Qt::AlignRight);
    condGrid->addWidget(inputEdit(row.name, cond, 100), c + 2, 1);
    condGrid->addWidget(inputEdit(row.from, cond, 56), c + 2, 2);
    condGrid->addWidget(inputEdit(row.to, cond, 56), c + 2, 3);
  }
  condGrid->setColumnStretch(4, 1);
  return cond;
}

// Removal controls: four thresholds, then the observers and stimuli to exclude.
QGroupBox* MainWindow::removalFrame(QWidget* parent) {
  // Thresholds fill rows 0 to 3, each caption over columns 0 to 4 and its box over 5 to 7. Each
  // exclusion list then takes a gap row, a caption row and a row of eight boxes: rows 4 to 6 for
  // observers, 7 to 9 for stimuli.
  auto* rem = pageFrame(parent);
  binder_->frame(form().fraRemCon, rem);
  rem->setTitle(qs(form().fraRemCon.text()));
  auto* remGrid = new QGridLayout(rem);
  remGrid->setHorizontalSpacing(4);
  remGrid->setVerticalSpacing(4);
  int i = 1;
  for (PageField* removal : {&form().rem1, &form().rem2, &form().rem3, &form().rem4}) {
    QWidget* box = inputEdit(*removal, rem, 56);
    remGrid->addWidget(fieldCaption(*removal, rem, box), i - 1, 0, 1, 5);
    remGrid->addWidget(box, i - 1, 5, 1, 3, Qt::AlignLeft);
    ++i;
  }
  int remRow = 4;
  for (std::array<PageField*, 8>* boxes : {&form().exob, &form().exstim}) {
    remGrid->setRowMinimumHeight(remRow++, 4);
    QWidget* first = nullptr;
    // The caption's row is kept before the boxes are made, because its buddy, the first box,
    // exists only after the loop.
    const int labelRow = remRow++;
    for (int i = 1; i <= 8; ++i) {
      QWidget* box = inputEdit(*(*boxes)[i - 1], rem, 40);
      if (i == 1) first = box;
      remGrid->addWidget(box, remRow, i - 1);
    }
    remGrid->addWidget(fieldCaption(*(*boxes)[0], rem, first), labelRow, 0, 1, 8);
    ++remRow;
  }
  remGrid->setColumnStretch(8, 1);
  return rem;
}

void MainWindow::buildOutputPage() {
  // Two columns of display sections, each a Displayed and a Saved check box. kDisplays says which
  // column and part each section belongs to.
  fraOutput_ = pageFrame(pages_);
  binder_->frame(form().fraOutput, fraOutput_);
  fraOutput_->setTitle(qs(form().fraOutput.text()));
  auto* columns = new QHBoxLayout(fraOutput_);
  columns->setSpacing(24);

  auto addSection = [this](QGridLayout* grid, int row, int k, QWidget* parent) {
    auto* dis = binder_->checkBox(form().display[k - 1].dis, parent);
    PageField& savField = form().display[k - 1].sav;
    auto* sav = binder_->checkBox(savField, parent);
    // Rows with and without a caption on the save box stand equally high.
    grid->setRowMinimumHeight(row, sav->sizeHint().expandedTo(QCheckBox("X").sizeHint()).height());
    grid->addWidget(dis, row, 0, Qt::AlignHCenter);
    if (!savField.label().empty()) {
      // A save box the user cannot change: the section's name stands beside it.
      grid->addWidget(sav, row, 1, Qt::AlignLeft);
      auto* name = caption(qs(savField.label()), parent);
      grid->addWidget(name, row, 2);
    } else {
      grid->addWidget(sav, row, 1, 1, 2);
    }
  };
  auto headings = [](QGridLayout* grid, int row, QWidget* parent) {
    grid->addWidget(heading(tr("Displayed"), parent), row, 0, Qt::AlignHCenter);
    grid->addWidget(heading(tr("Saved"), parent), row, 1, 1, 2, Qt::AlignLeft);
  };

  auto* left = new QGridLayout;
  left->setVerticalSpacing(4);
  left->setHorizontalSpacing(8);
  headings(left, 0, fraOutput_);
  int row = 1;
  // Captures row by reference, so each call continues the numbering: left sections from row 1, the
  // threshold row after them, then the sections below it.
  auto addSections = [&](QGridLayout* grid, DisplayPlace place) {
    for (const DisplayRow& d : kDisplays)
      if (d.place == place) addSection(grid, row++, d.number, fraOutput_);
  };
  addSections(left, DisplayPlace::LeftAboveThreshold);
  PageField& thresh = form().scatterthresh;
  auto* threshBox = binder_->lineEdit(thresh, fraOutput_);
  threshBox->setFixedWidth(60);
  auto* threshRow = new QHBoxLayout;
  threshRow->setContentsMargins(0, 6, 0, 6);
  threshRow->addSpacing(24);
  threshRow->addWidget(caption(qs(thresh.label()), fraOutput_, threshBox));
  threshRow->addWidget(threshBox);
  threshRow->addStretch();
  left->addLayout(threshRow, row++, 0, 1, 3);
  addSections(left, DisplayPlace::LeftBelowThreshold);
  left->setRowStretch(row, 1);
  left->setColumnStretch(2, 1);
  columns->addLayout(left, 1);

  // The PCA button takes row 0, row 1 is a 6-pixel gap, the headings take row 2 and the sections
  // start at row 3.
  auto* right = new QGridLayout;
  right->setVerticalSpacing(4);
  right->setHorizontalSpacing(8);
  auto* pca = binder_->button(form().btnPCA, fraOutput_);
  right->addWidget(pca, 0, 0, 1, 3, Qt::AlignLeft);
  right->setRowMinimumHeight(1, 6);
  headings(right, 2, fraOutput_);
  row = 3;
  addSections(right, DisplayPlace::Right);
  right->setRowStretch(row, 1);
  right->setColumnStretch(2, 1);
  columns->addLayout(right, 1);
}

void MainWindow::buildSummaryPage() {
  // The summary frame has no layout: the text box and the three buttons are placed in placePages
  // by name.
  fraSummary_ = pageFrame(pages_);
  binder_->frame(form().fraSummary, fraSummary_);
  fraSummary_->setTitle(qs(form().fraSummary.text()));
  binder_->richText(form().rtbSummary, fraSummary_);
  for (PageField* button : {&form().btnRun, &form().btnRunFile, &form().btnPrtSum}) {
    binder_->button(*button, fraSummary_);
  }
}

void MainWindow::buildInstructions() {
  fraInstructions_ = pageFrame(pages_);
  binder_->frame(form().fraInstructions, fraInstructions_);
  fraInstructions_->setTitle(qs(form().fraInstructions.text()));
  auto* layout = new QVBoxLayout(fraInstructions_);
  layout->setSpacing(6);
  // Eleven instruction labels in one column; labels 5 to 9 are indented by 24 pixels.
  for (int i = 1; i <= 11; ++i) {
    auto* l = binder_->label(*form().lblInst[i - 1], fraInstructions_);
    l->setWordWrap(true);
    // The five files stand indented under their heading.
    if (i >= 5 && i <= 9) l->setContentsMargins(24, 0, 0, 0);
    layout->addWidget(l);
  }
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(binder_->button(form().btnCloseInst, fraInstructions_));
  layout->addLayout(buttons);
}

void MainWindow::placePages() {
  // Also reached from pages_' resize events, so it returns when pages_ does not exist.
  if (!pages_) return;
  // The core's arithmetic counts the toolbar and the status bar in the client area; here
  // they lie outside the page area, which starts where the frames' top would be. A small
  // margin keeps the frames' captions and borders off the window's edge.
  const QRect area = pages_->rect().adjusted(4, 2, -4, -2);
  // The area goes to the core in twips, and the rectangles come back in twips. At 96 dpi an area
  // 900 pixels wide is 13,500 twips.
  const int clientWidth = static_cast<int>(std::lround(twips(area.width())));
  const int clientHeight = static_cast<int>(std::lround(twips(area.height()))) + kFrameFootRoom;
  const PageLayout l = tabrix::layoutPages(clientWidth, clientHeight);
  auto place = [this, area](QWidget* w, const TwipRect& r) {
    // Moving each rectangle up by kFrameTop lines a frame's top up with the area's top. Clipping
    // to the area keeps every frame inside the margin.
    QRect rect(px(r.left), px(r.top - kFrameTop), px(r.width), px(r.height));
    w->setGeometry(rect.translated(area.topLeft()).intersected(area));
  };
  place(fraData_, l.fraData);
  place(fraInput_, l.fraInput);
  place(fraInstructions_, l.fraInstructions);
  place(fraOutput_, l.fraOutput);
  place(fraSummary_, l.fraSummary);

  // Data page: the buttons along the top, the counts at the right, the grid below.
  const int titleRoom = fraData_->fontMetrics().height() + 6;
  const int rowHeight = dataTopRow_->sizeHint().height();
  auto* lblOb = viewAs<QLabel>("lblOb");
  auto* lblObNum = viewAs<QLabel>("lblObNum");
  auto* lblStim = viewAs<QLabel>("lblStim");
  auto* lblStimNum = viewAs<QLabel>("lblStimNum");
  const int labelHeight = lblOb->sizeHint().height();
  const int countTop = titleRoom;
  const int numbersLeft = px(l.countNumbersLeft);
  // Captions longer than their place (another language) take room to their left.
  const int labelsLeft =
      std::min(px(l.countLabelsLeft),
               numbersLeft - std::max(lblOb->sizeHint().width(), lblStim->sizeHint().width()) - 4);
  lblOb->setGeometry(labelsLeft, countTop, numbersLeft - labelsLeft, labelHeight);
  lblObNum->setGeometry(numbersLeft, countTop, px(600), labelHeight);
  lblStim->setGeometry(labelsLeft, countTop + labelHeight + 2, numbersLeft - labelsLeft,
                       labelHeight);
  lblStimNum->setGeometry(numbersLeft, countTop + labelHeight + 2, px(600), labelHeight);
  // The top row runs from 120 twips in to 8 pixels short of the labels. The width is never
  // negative when the labels reach far left.
  dataTopRow_->setGeometry(px(120), titleRoom, std::max(0, labelsLeft - px(120) - 8), rowHeight);
  // The grid's top leaves room for the rows above it when the font is large.
  const int gridTop = std::max(px(l.grid.top), countTop + 2 * labelHeight + 8);
  const int gridTopShift = gridTop - px(l.grid.top);
  grid_->setGeometry(px(l.grid.left), gridTop, px(l.grid.width),
                     std::max(0, px(l.grid.height) - gridTopShift));
  dataInstructions_->setGeometry(px(l.grid.left), gridTop + 8, std::min(px(l.grid.width), 620),
                                 grid_->height());

  // Summary page: the text box and the three buttons at the right.
  // Buttons whose captions are wider than their place (another language) move left, and the
  // text box gives way, so no caption is cut at the frame's edge.
  const char* const summaryButtons[] = {"btnRun", "btnRunFile", "btnPrtSum"};
  // All three buttons share one width: at least 1560 twips (104 pixels at 96 dpi), or the widest
  // caption's need.
  int buttonsWidth = px(1560);
  for (const char* name : summaryButtons)
    buttonsWidth = std::max(buttonsWidth, viewAs<QPushButton>(name)->sizeHint().width());
  // Buttons sit at the core's place, or further left when buttonsWidth plus 8 pixels would pass
  // the frame's right edge. They never start less than 80 pixels right of the text box's left.
  const int buttonsLeft =
      std::max(px(l.summary.left) + 80,
               std::min(px(l.summaryButtonsLeft), fraSummary_->width() - buttonsWidth - 8));
  auto* summary = viewAs<QPlainTextEdit>("rtbSummary");
  // The text box narrows by as far as the buttons moved left. min keeps it no wider than the
  // core's width.
  summary->setGeometry(
      px(l.summary.left), px(l.summary.top),
      std::min(px(l.summary.width), buttonsLeft - px(l.summaryButtonsLeft) + px(l.summary.width)),
      px(l.summary.height));
  // The buttons are stacked from the text box's top, 8 pixels apart.
  int top = px(l.summary.top);
  for (const char* name : summaryButtons) {
    auto* b = viewAs<QPushButton>(name);
    b->setGeometry(buttonsLeft, top, buttonsWidth, b->sizeHint().height());
    top += b->sizeHint().height() + 8;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event is still passed on to the base class.
  if (watched == pages_ && event->type() == QEvent::Resize) placePages();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Nothing is done while minimized, maximized or full screen, or during the resize made below.
  if (isMinimized() || adjustingSize_ || isMaximized() || isFullScreen()) return;
  // The minimum size: height first, then width, each change a new round; never larger
  // than the screen, whatever the smallest size would be.
  const TwipSize now{static_cast<int>(std::lround(twips(width()))),
                     static_cast<int>(std::lround(twips(height())))};
  TwipSize room{now.width, now.height};
  if (QScreen* s = screen()) {
    // The screen's free size less the window's decoration. Example: 1920 x 1040 available with a
    // decoration of 16 x 39 leaves 1904 x 1001. room is never below the current size.
    const QSize free = s->availableGeometry().size() - (frameGeometry().size() - size());
    room = {std::max(now.width, static_cast<int>(twips(free.width()))),
            std::max(now.height, static_cast<int>(twips(free.height())))};
  }
  // minimumSizeStep gives the next size, which is then cut to the room the screen allows.
  auto step = [&room](TwipSize from) {
    const TwipSize next = minimumSizeStep(from);
    return TwipSize{std::min(next.width, room.width), std::min(next.height, room.height)};
  };
  const TwipSize wanted = step(now);
  if (wanted == now) return;
  // Set around the resize, so a resize event it causes does not start a round of its own.
  adjustingSize_ = true;
  resize(px(wanted.width), px(wanted.height));
  adjustingSize_ = false;
  const TwipSize again = step(wanted);
  // This second resize is not guarded, so its resize event can start the next round. Rounds go on
  // until a step leaves the size unchanged.
  if (!(again == wanted)) resize(px(again.width), px(again.height));
}

void MainWindow::changeEvent(QEvent* event) {
  // Keeps the core's minimized flag in step with the window state.
  if (event->type() == QEvent::WindowStateChange) logic_->minimized = isMinimized();
  QMainWindow::changeEvent(event);
}

void MainWindow::restoreSettings() {
  // With no folder remembered the Open dialogs start in the user's home folder, never in
  // the program's own (an earlier version remembered that one when nothing was opened).
  const std::string home = bytes(QDir::homePath()) + "/";
  WindowGeometry g = restoreWindowSettings(settings_, home, screenWidthTwips(), screenHeightTwips(),
                                           logic_->st.vLastPath);
  // A remembered folder that is empty or is the program's folder becomes the home folder, ending
  // in '/'.
  if (logic_->st.vLastPath.empty() || logic_->st.vLastPath == logic_->programFolder())
    logic_->st.vLastPath = home;
  // The pages shown whole when the screen has room, and the window wholly on its screen.
  const QSize wanted = QSize(px(g.width), px(g.height)).expandedTo(sizeHint());
  move(px(g.left), px(g.top));
  resize(wanted);
  fitOnScreen(*this);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Once shown, the frame the desktop puts round the window counts too.
  if (!event->spontaneous()) QTimer::singleShot(0, this, [this] { fitOnScreen(*this); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // An engine still running is stopped: its run ends without a word, its report is dropped
  // and nothing outlives the window.
  stopRunningEngine(*logic_);
  // The steps run in this order: the engine stopped, the progress dialog closed, the other windows
  // closed, a still-running process ended, and the geometry saved in twips. The close is accepted
  // whatever happened before.
  closeProgress();
  // The other windows first, the most recent first.
  for (auto it = textWindows_.rbegin(); it != textWindows_.rend(); ++it) {
    if (*it) (*it)->close();
  }
  if (logic_->frmPCA) closePcaDialog(*logic_);
  // An engine still working on the analysis's files stops with the program.
  if (logic_->run.running) processes_.terminate(logic_->run.processId);
  logic_->minimized = isMinimized();
  const WindowGeometry g{twips(x()), twips(y()), twips(width()), twips(height())};
  saveWindowSettings(settings_, g, logic_->minimized, logic_->st.vLastPath);
  event->accept();
}

void MainWindow::refreshGrid() {
  // grid_ is null until buildDataPage runs, and the binder's signal is connected earlier than
  // that.
  if (grid_) grid_->refresh();
}

void MainWindow::runModal(QDialog& dialog) {
  // exec runs a nested event loop and returns when the dialog closes; its result is dropped.
  dialog.exec();
}

bool MainWindow::openFile(const QString& path, const std::optional<QString>& missingValue) {
  std::optional<std::string> missing;
  if (missingValue) missing = bytes(*missingValue);
  // A missing value is passed only when the caller gave one. The grid is re-read whether or not
  // the open succeeded.
  const bool opened = opener_->open(bytes(path), missing);
  refreshGrid();
  return opened;
}

void MainWindow::fillRecentFilesMenu() {
  // clear removes the old entries before the current list is read from the settings.
  recentMenu_->clear();
  const std::vector<RecentFile> files = recentFileEntries(settings_);
  if (files.empty()) {
    recentMenu_->addAction(tr("No recent files"))->setEnabled(false);
    return;
  }
  int number = 0;
  for (const RecentFile& file : files) {
    const QString path = qs(file.path);
    QString text = QDir::toNativeSeparators(path);
    // A '&' in a path is doubled so it shows as itself: "a&b" becomes "a&&b". The added "&1", "&2"
    // and so on give each entry its shortcut digit.
    text.replace('&', QStringLiteral("&&"));
    QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(text));
    a->setEnabled(file.exists);
    if (!file.exists) a->setToolTip(tr("This file is no longer there"));
    // Each entry opens its path as stored, not the text with native separators.
    connect(a, &QAction::triggered, this, [this, path] { openFile(path); });
  }
}

namespace {

// The one local file a drag carries, or empty text.
QString draggedFile(const QMimeData* data) {
  // Exactly one URL, a local one, naming an existing file. Two files, a folder or a web address
  // give empty text, so the drag is refused.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return {};
  const QFileInfo info(url.toLocalFile());
  return info.isFile() ? info.absoluteFilePath() : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // The drop is offered only for a draggable file, so other drags show the refusal cursor.
  if (!draggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  // The file is checked again at drop time.
  const QString path = draggedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop is over, so a box it shows does not hold the dragging program.
  QTimer::singleShot(0, this, [this, path] { openFile(path); });
}

void MainWindow::showMissingValueDialog(MissValForm& dialog, int leftTwips, int topTwips) {
  // Placed from the core's twips. adjustSize runs first so fitOnScreen sees the dialog's real
  // size, and then the dialog runs modally.
  MissValDialog window(dialog, this);
  window.move(px(leftTwips), px(topTwips));
  window.adjustSize();
  fitOnScreen(window);
  runModal(window);
}

void MainWindow::showPcaDialog(PcaForm& dialog) {
  // One dialog is reused while it serves the same form. A dialog for another form is dropped
  // first, and a new one is made.
  if (pcaDialog_ && pcaDialog_->registry() != &dialog) pcaDialogDestroyed();
  if (!pcaDialog_) {
    pcaDialog_ = new PcaDialog(
        dialog, [this] { closePcaDialog(*logic_); }, this);
  }
  pcaDialog_->show();
  fitOnScreen(*pcaDialog_);
  pcaDialog_->raise();
  pcaDialog_->activateWindow();
}

void MainWindow::pcaDialogDestroyed() {
  if (!pcaDialog_) return;
  PcaDialog* dialog = pcaDialog_.data();
  // The pointer is cleared before detach and hide, so any call reached from them finds no dialog.
  pcaDialog_.clear();
  dialog->detach();
  dialog->hide();
  // Called from inside the dialog's own handlers: delete it once they are done.
  dialog->deleteLater();
}

void MainWindow::showAbout() {
  AboutDialog about(this);
  runModal(about);
}

bool MainWindow::showTextFile(const std::string& path, bool editable) {
  auto* window = TextWindow::open(qs(path), editable, qtHost_, this);
  // A file that cannot be opened gives false, and no window is shown.
  if (!window) return false;
  window->setDataFile(qs(logic_->st.vDataFileName));
  textWindows_.removeAll(nullptr);
  // Each new window a little further down, so two of them never hide each other.
  const int step = 28 * static_cast<int>(textWindows_.size() % 8);
  window->move(frameGeometry().topLeft() + QPoint(60 + step, 60 + step));
  fitOnScreen(*window);
  textWindows_ << window;
  window->show();
  return true;
}

void MainWindow::setBusy(bool busy) {
  // Calls nest: each true pushes a wait cursor and each false takes one off. A false with nothing
  // to undo is ignored, so busyDepth_ never goes below 0.
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

void MainWindow::showProgress(const std::function<void()>& cancel) {
  // Any earlier progress dialog is finished first, so at most one stays referenced.
  closeProgress();
  progress_ = new EngineProgressDialog(cancel, this);
}

void MainWindow::setProgress(double fraction, const std::string& stage) {
  if (progress_) progress_->setStage(fraction, stage);
}

void MainWindow::closeProgress() {
  // finish is called on the dialog, and then the window lets go of it.
  if (progress_) progress_->finish();
  progress_ = nullptr;
}

int MainWindow::screenWidthTwips() {
  // Uses the window's screen, or the primary one before the window has a screen; 0 when there is
  // none. Unlike px, it uses the screen's DPI for each axis and the screen's full size.
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? static_cast<int>(pixelsToTwips(s->geometry().width(), s->logicalDotsPerInchX())) : 0;
}

int MainWindow::screenHeightTwips() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? static_cast<int>(pixelsToTwips(s->geometry().height(), s->logicalDotsPerInchY())) : 0;
}

int MainWindow::mainLeftTwips() {
  // For a top-level window x() includes the frame. The twips are cut toward zero.
  return static_cast<int>(twips(x()));
}

int MainWindow::mainTopTwips() {
  return static_cast<int>(twips(y()));
}

void MainWindow::closeMainWindow() {
  // Goes through closeEvent, so every shutdown step there runs.
  close();
}

std::optional<int> MainWindow::chooseItem(const std::string& title, const std::string& prompt,
                                          const std::vector<std::string>& items, int current) {
  QStringList list;
  for (const std::string& item : items) list << qs(item);
  bool ok = false;
  // A fixed list starting at current. A cancel gives no result.
  const QString picked =
      QInputDialog::getItem(this, qs(title), qs(prompt), list, current, /*editable=*/false, &ok);
  // The choice is found by its text, so with duplicate texts the first match's index is returned.
  const qsizetype index = list.indexOf(picked);
  if (!ok || index < 0) return std::nullopt;
  return static_cast<int>(index);
}

}  // namespace tabrix
