// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/GridModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>

#include "data/DataPage.h"
#include "platform/QtText.h"
#include "root/MainLogic.h"
#include "wizard/Layout.h"

namespace tabrix {

GridModel::GridModel(MainLogic& app, QObject* parent) : QAbstractTableModel(parent), app_(app) {
  generation_ = app_.grid.generation;
  rows_ = gridDataRows(app_);
  cols_ = gridDataCols(app_);
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return qs(gridCellText(app_, index.row() + 1, index.column() + 1));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  return orientation == Qt::Horizontal ? qs(gridColHeading(app_, section + 1))
                                       : qs(gridRowHeading(app_, section + 1));
}

bool GridModel::refreshIfChanged() {
  const int rows = gridDataRows(app_);
  const int cols = gridDataCols(app_);
  if (app_.grid.generation == generation_ && rows == rows_ && cols == cols_) return false;
  beginResetModel();
  generation_ = app_.grid.generation;
  rows_ = rows;
  cols_ = cols;
  endResetModel();
  return true;
}

GridView::GridView(MainLogic& app, PageField& field, QWidget* parent)
    : QTableView(parent), app_(app), field_(field), model_(new GridModel(app, this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One rectangle, as the core's selection holds one.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setCornerButtonEnabled(true);
  // The arrows move among the cells; Tab goes on to the next control, so the keyboard
  // leaves the grid (for the toolbar's Forward).
  setTabKeyNavigation(false);
  // Fixed sizes: no measuring of 4 million cells.
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  applySectionSizes();
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { storeSelection(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { storeSelection(); });
}

void GridView::applySectionSizes() {
  // The core's widths, widened where this font needs more for "-9999" or the last row's
  // heading, so no rating is cut short.
  const double dpi = logicalDpiX();
  const QFontMetrics cells(font());
  const QFontMetrics headings(horizontalHeader()->font());
  int cellWidth = std::max({twipsToPixels(app_.grid.columnWidth, dpi),
                            cells.horizontalAdvance(QStringLiteral("-9999")) + 8,
                            horizontalHeader()->minimumSectionSize()});
  // Names from a header line may be longer; one uniform width keeps the sections fixed.
  const int cols = model_->columnCount();
  const int widestName = headings.horizontalAdvance(QString(12, 'M'));
  auto widen = [&](int c) {
    cellWidth = std::max(
        cellWidth,
        std::min(widestName, headings.horizontalAdvance(qs(gridColHeading(app_, c))) + 10));
  };
  // Only names from a header line need measuring one by one; the headings made of "s" and
  // the column's number grow with the number, so the last of them is the widest.
  const AnalysisState& st = app_.st;
  const int named = st.Labels && !st.vTransposedSwitch
                        ? std::min(cols, static_cast<int>(st.HeaderNames.size()))
                        : 0;
  for (int c = 1; c <= named && cellWidth < widestName; ++c) widen(c);
  if (cols > named) widen(cols);
  horizontalHeader()->setDefaultSectionSize(cellWidth);
  const int rows = model_->rowCount();
  const QString widest = rows > 0 ? qs(gridRowHeading(app_, rows)) : QString();
  verticalHeader()->setFixedWidth(std::max(twipsToPixels(app_.grid.headingWidth, dpi),
                                           headings.horizontalAdvance(widest) + 14));
}

void GridView::refresh() {
  if (model_->refreshIfChanged()) {
    applySectionSizes();
    // Selection and connections of the selection model survive a reset; the core's
    // selection starts afresh with the new contents.
    storeSelection();
  }
}

void GridView::storeSelection() {
  GridState& g = app_.grid;
  const QModelIndex current = currentIndex();
  if (current.isValid()) {
    g.currentRow = current.row() + 1;
    g.currentCol = current.column() + 1;
  }
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) {
    g.row1 = g.col1 = g.row2 = g.col2 = 0;
    return;
  }
  // Contiguous selection: the last range is the one the user is drawing.
  const QItemSelectionRange& r = selection.last();
  g.row1 = r.top() + 1;
  g.col1 = r.left() + 1;
  g.row2 = r.bottom() + 1;
  g.col2 = r.right() + 1;
}

void GridView::mousePressEvent(QMouseEvent* event) {
  int button = 0;
  switch (event->button()) {
    case Qt::LeftButton:
      button = 1;
      break;
    case Qt::RightButton:
      button = 2;
      break;
    case Qt::MiddleButton:
      button = 4;
      break;
    default:
      break;
  }
  // The view's own coordinates; the core asks for the pop-up through the grid state.
  const QPoint p = event->position().toPoint();
  field_.mouseDown(button, p.x(), p.y());
  if (button == 2) {
    // The right button keeps the selection as it is.
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

}  // namespace tabrix
