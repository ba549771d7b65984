// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ReportView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

#include "gui/MonoFont.h"

namespace tabrix {

namespace {
// Painting, hit testing, the horizontal range and ensureCursorVisible all use this same margin, so
// they stay in line with one another.
constexpr int kMargin = 4;  // pixels left of the text
}

ReportView::ReportView(QWidget* parent)
    : QAbstractScrollArea(parent),
      file_(std::make_unique<ReportFile>()),
      indexTimer_(new QTimer(this)) {
  setFont(monospaceFont());
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // While the index grows the scroll range follows it; the first lines show at once.
  indexTimer_->setInterval(100);
  // The timer updates the range once more before it stops, so the final line count is shown; until
  // then the range grows every 100 ms.
  connect(indexTimer_, &QTimer::timeout, this, [this] {
    if (file_->indexed()) indexTimer_->stop();
    updateScrollBars();
    viewport()->update();
  });
  // The top line is read straight from the vertical scroll value, so a repaint is all a scroll
  // needs.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
          qOverload<>(&QWidget::update));
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
          qOverload<>(&QWidget::update));
}

ReportView::~ReportView() = default;

// The heading rule is carried over to a new ReportFile because it must be set before open(). The
// selection is reset before opening, so even after a failure no position points into the previous
// file, which is freed once file_ is replaced.
bool ReportView::open(const QString& path, QString* error) {
  auto next = std::make_unique<ReportFile>();
  next->setHeadingRule(file_->headingPrefix(), file_->headingPrevious());
  file_ = std::move(next);
  anchor_ = cursor_ = Position{};
  if (!file_->open(path, error)) return false;
  indexTimer_->start();
  updateScrollBars();
  viewport()->update();
  return true;
}

// Kept at 1 or more because visibleLines, paintEvent and positionAt divide by it.
int ReportView::lineHeight() const {
  return std::max(1, fontMetrics().lineSpacing());
}

// The text is laid out at the font's own advance, a fraction of a pixel in most sizes; the
// selection, the cursor and the columns under the mouse use the same figure, so that they
// stay on the letters along the whole line.
qreal ReportView::charWidth() const {
  // Never below 1, because columns are computed by dividing by it.
  return std::max<qreal>(1.0, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x')));
}

// At least one row even when the viewport is shorter than a line, so page keys still move.
int ReportView::visibleLines() const {
  return std::max(1, viewport()->height() / lineHeight());
}

// The vertical scroll bar counts lines, and the horizontal one counts pixels.
qint64 ReportView::topLine() const {
  return verticalScrollBar()->value();
}

void ReportView::scrollToLine(qint64 line) {
  // The range is refreshed first so that setValue is not clipped to a range made before more lines
  // were indexed; the value is held within int, the scroll bar's type.
  updateScrollBars();
  verticalScrollBar()->setValue(static_cast<int>(std::clamp<qint64>(line, 0, INT_MAX)));
}

void ReportView::updateScrollBars() {
  const qint64 lines = file_->lineCount();
  const int rows = visibleLines();
  QScrollBar* v = verticalScrollBar();
  // The top line may go no further than lines - rows, so the last line sits at the bottom: 1000
  // lines and 40 rows give a maximum of 960.
  v->setRange(0, static_cast<int>(std::clamp<qint64>(lines - rows, 0, INT_MAX)));
  v->setPageStep(rows);
  v->setSingleStep(1);
  QScrollBar* h = horizontalScrollBar();
  // The longest line's length times the character width, plus a margin on each side; for example
  // 200 at 7.8 px gives 1560 + 8 = 1568 pixels of content.
  const qint64 width =
      static_cast<qint64>(std::ceil(static_cast<qreal>(file_->longestLine()) * charWidth())) +
      2 * kMargin;
  h->setRange(0, static_cast<int>(std::clamp<qint64>(width - viewport()->width(), 0, INT_MAX)));
  h->setPageStep(viewport()->width());
  h->setSingleStep(static_cast<int>(std::ceil(charWidth())));
}

void ReportView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void ReportView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int lh = lineHeight();
  const qreal cw = charWidth();
  const int ascent = fontMetrics().ascent();
  const int xOffset = horizontalScrollBar()->value();
  // Example: a scroll of 100 px with an 8 px width gives (100 - 4) / 8 = 12 as the first column
  // drawn.
  const int firstColumn = std::max(0, static_cast<int>((xOffset - kMargin) / cw));
  // Only the columns in sight are handed to drawText, placed at firstColumn * cw; the 2 extra
  // columns cover those cut at the left and right edges.
  const int columns = static_cast<int>(viewport()->width() / cw) + 2;
  const Position from = selectionStart(), to = selectionEnd();
  const QPalette& pal = palette();
  const qint64 top = topLine(), count = file_->lineCount();
  // The extra row draws a last line that is only partly in sight.
  const int rows = viewport()->height() / lh + 1;
  const qreal left = kMargin - xOffset;
  for (int row = 0; row < rows && top + row < count; ++row) {
    const qint64 line = top + row;
    const QString text = file_->lineText(line);
    const int y = row * lh;
    const QPointF at(left + firstColumn * cw, y + ascent);
    const QString shown = text.mid(firstColumn, columns);
    // A selected line is drawn twice: in the normal colour clipped to outside the band, then in
    // the highlight colour clipped to the band, so a letter cut by the band's edge changes colour
    // exactly there.
    if (hasSelection() && line >= from.line && line <= to.line) {
      const int c0 = line == from.line ? from.column : 0;
      // A selection running on to the next line covers the line's end too.
      const int c1 = line == to.line ? to.column : static_cast<int>(text.size()) + 1;
      const QRectF band(left + c0 * cw, y, (c1 - c0) * cw, lh);
      painter.fillRect(band, pal.brush(QPalette::Highlight));
      QPainterPath outside;
      // With odd-even fill, the viewport rectangle plus the band makes a path that covers the
      // viewport less the band.
      outside.setFillRule(Qt::OddEvenFill);
      outside.addRect(QRectF(viewport()->rect()));
      outside.addRect(band);
      painter.setPen(pal.color(QPalette::Text));
      painter.setClipPath(outside);
      painter.drawText(at, shown);
      painter.setPen(pal.color(QPalette::HighlightedText));
      painter.setClipRect(band);
      painter.drawText(at, shown);
      painter.setClipping(false);
    } else {
      painter.setPen(pal.color(QPalette::Text));
      painter.drawText(at, shown);
    }
    // The cursor bar is drawn only while the view has focus; the focus handlers repaint so it
    // appears and goes.
    if (line == cursor_.line && hasFocus()) {
      const qreal cx = left + cursor_.column * cw;
      painter.fillRect(QRectF(cx, y, 1, lh), pal.color(QPalette::Text));
    }
  }
}

// The line is clamped to the last one, so a click below the text lands there. Half a character
// width is added so the column rounds to the nearest gap between letters: x = 13 with an 8 px
// width gives (13 + 4) / 8 = 2. The column is capped at the line's length.
ReportView::Position ReportView::positionAt(const QPoint& point) {
  const qint64 count = file_->lineCount();
  if (count == 0) return {};
  const qint64 line = std::clamp<qint64>(topLine() + point.y() / lineHeight(), 0, count - 1);
  const int x = point.x() + horizontalScrollBar()->value() - kMargin;
  const int column = std::max(0, static_cast<int>((x + charWidth() / 2) / charWidth()));
  return {line, std::min(column, static_cast<int>(file_->lineText(line).size()))};
}

// Clamps the target line and column; a column of INT_MAX, as sent by End and by Left at column 0,
// becomes the line's end. When extending, the anchor stays where it was.
void ReportView::moveCursor(Position to, bool extend) {
  const qint64 count = file_->lineCount();
  to.line = std::clamp<qint64>(to.line, 0, std::max<qint64>(0, count - 1));
  to.column = std::clamp(to.column, 0, static_cast<int>(file_->lineText(to.line).size()));
  cursor_ = to;
  if (!extend) anchor_ = to;
  ensureCursorVisible();
  viewport()->update();
}

void ReportView::setSelection(Position anchor, Position cursor) {
  // The first call collapses anchor and cursor onto anchor, and the second moves only the cursor.
  moveCursor(anchor, false);
  moveCursor(cursor, true);
}

void ReportView::selectAll() {
  const qint64 count = file_->lineCount();
  if (count == 0) return;
  anchor_ = Position{};
  cursor_ = Position{count - 1, static_cast<int>(file_->lineText(count - 1).size())};
  viewport()->update();
}

// The range is updated first so that setValue is not clipped to a stale range. Horizontally,
// scrolling back stops at cx - kMargin so that column 0 shows with its margin.
void ReportView::ensureCursorVisible() {
  updateScrollBars();
  const int rows = visibleLines();
  QScrollBar* v = verticalScrollBar();
  if (cursor_.line < v->value()) {
    v->setValue(static_cast<int>(std::min<qint64>(cursor_.line, INT_MAX)));
  } else if (cursor_.line >= v->value() + rows) {
    v->setValue(static_cast<int>(std::min<qint64>(cursor_.line - rows + 1, INT_MAX)));
  }
  QScrollBar* h = horizontalScrollBar();
  const int cx = kMargin + static_cast<int>(cursor_.column * charWidth());
  const int cw = static_cast<int>(std::ceil(charWidth()));
  if (cx < h->value()) {
    h->setValue(std::max(0, cx - kMargin));
  } else if (cx + cw > h->value() + viewport()->width()) {
    h->setValue(cx + cw - viewport()->width());
  }
}

QString ReportView::selectedText(qint64 maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  if (!hasSelection()) return {};
  const Position from = selectionStart(), to = selectionEnd();
  // The size check counts whole lines, from the start of the first line to the start of the line
  // after the last (or the file's end). It is an upper bound of the bytes selected, found before
  // any line text is read.
  const qint64 begin = file_->lineOffset(from.line);
  const qint64 end =
      to.line + 1 < file_->lineCount() ? file_->lineOffset(to.line + 1) : file_->size();
  if (end - begin > maxBytes) {
    if (tooLarge) *tooLarge = true;
    return {};
  }
  QString out;
  for (qint64 line = from.line; line <= to.line; ++line) {
    const QString text = file_->lineText(line);
    const int c0 = line == from.line ? from.column : 0;
    // Lines before the last are taken up to their end, and their line end is added as a single LF
    // whatever the file uses.
    const int c1 = line == to.line ? to.column : static_cast<int>(text.size());
    out += text.mid(c0, c1 - c0);
    if (line != to.line) out += QLatin1Char('\n');
  }
  return out;
}

void ReportView::copy() {
  bool tooLarge = false;
  const QString text = selectedText(kMaxCopyBytes, &tooLarge);
  if (tooLarge) {
    QMessageBox::information(this, QStringLiteral("Tabrix"),
                             tr("The selection is too large to copy (more than %1 MB). Save "
                                "As keeps the whole report.")
                                 .arg(kMaxCopyBytes >> 20));
    return;
  }
  // An empty selection leaves the clipboard as it was.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  Position to = cursor_;
  const int rows = visibleLines();
  switch (event->key()) {
    case Qt::Key_Up:
      to.line -= 1;
      break;
    case Qt::Key_Down:
      to.line += 1;
      break;
    case Qt::Key_PageUp:
      to.line -= rows;
      // Page keys also scroll by a page, so the cursor keeps its row on screen; setValue keeps the
      // value within the range.
      verticalScrollBar()->setValue(verticalScrollBar()->value() - rows);
      break;
    case Qt::Key_PageDown:
      to.line += rows;
      verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
      break;
    case Qt::Key_Left:
      if (to.column > 0) {
        to.column -= 1;
      } else if (to.line > 0) {
        to.line -= 1;
        to.column = INT_MAX;
      }
      break;
    case Qt::Key_Right:
      // At a line's end the cursor goes to the next line's start; on the last line column + 1 is
      // left for moveCursor to clamp back.
      if (to.column < file_->lineText(to.line).size() || to.line + 1 >= file_->lineCount()) {
        to.column += 1;
      } else {
        to.line += 1;
        to.column = 0;
      }
      break;
    case Qt::Key_Home:
      if (ctrl) to.line = 0;
      to.column = 0;
      break;
    case Qt::Key_End:
      // On an empty file this gives -1, which moveCursor clamps to 0.
      if (ctrl) to.line = file_->lineCount() - 1;
      to.column = INT_MAX;
      break;
    default:
      // Keys not handled here go to the base class.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  moveCursor(to, extend);
}

void ReportView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // With Shift held, the cursor moves and the old anchor stays, extending the selection.
  moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ReportView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // Dragging past the top or bottom edge scrolls on a line at a time.
  moveCursor(positionAt(event->position().toPoint()), true);
  // positionAt clamps to the lines in sight, so this step of one more line is what makes
  // ensureCursorVisible scroll, one line for each move event.
  const int y = event->position().toPoint().y();
  if (y < 0) {
    moveCursor(Position{cursor_.line - 1, cursor_.column}, true);
  } else if (y >= viewport()->height()) {
    moveCursor(Position{cursor_.line + 1, cursor_.column}, true);
  }
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A word: letters, digits and the marks of a number.
  const Position at = positionAt(event->position().toPoint());
  const QString text = file_->lineText(at.line);
  // Dots and minus signs count as word characters, so a number such as 1.5e-3 is selected whole.
  auto inWord = [&](int i) {
    const QChar c = text.at(i);
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
           c == QLatin1Char('_');
  };
  int b = at.column, e = at.column;
  while (b > 0 && inWord(b - 1)) --b;
  while (e < text.size() && inWord(e)) ++e;
  // b and e grow outward from the clicked column; e is tested only while it is below the text's
  // length, so a click at the line's end is safe.
  setSelection(Position{at.line, b}, Position{at.line, e});
}

void ReportView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copyAction = menu.addAction(tr("&Copy"), this, &ReportView::copy);
  // The shortcuts are shown in the menu; the keys themselves are handled in keyPressEvent.
  copyAction->setShortcut(QKeySequence::Copy);
  copyAction->setEnabled(hasSelection());
  menu.addAction(tr("Select &All"), this, &ReportView::selectAll)
      ->setShortcut(QKeySequence::SelectAll);
  menu.exec(event->globalPos());
}

void ReportView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Repaints so the cursor bar appears now that the view has focus.
  viewport()->update();
}

void ReportView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // Repaints so the cursor bar is removed.
  viewport()->update();
}

}  // namespace tabrix
