// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report shown read-only, whatever its size: the view paints only the lines in sight,
// each read from the file when painted (ReportFile). Mouse and keyboard select, Ctrl+C
// copies, the usual keys scroll. Monospaced, no wrapping.
#include <QAbstractScrollArea>
#include <QString>
#include <memory>

#include "gui/ReportFile.h"

class QTimer;

namespace tabrix {

class ReportView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // A place in the report: a line and a column of its text (ReportFile::lineText).
  struct Position {
    qint64 line = 0;
    int column = 0;
    bool operator==(const Position&) const = default;
    bool operator<(const Position& o) const {
      return line < o.line || (line == o.line && column < o.column);
    }
  };

  explicit ReportView(QWidget* parent = nullptr);
  ~ReportView() override;

  bool open(const QString& path, QString* error);
  ReportFile& file() { return *file_; }

  // The first line in sight; brings a line to the top (or as near as the end allows).
  qint64 topLine() const;
  void scrollToLine(qint64 line);
  // How many lines fit in the view.
  int visibleLines() const;

  bool hasSelection() const { return !(anchor_ == cursor_); }
  Position selectionStart() const { return std::min(anchor_, cursor_); }
  Position selectionEnd() const { return std::max(anchor_, cursor_); }
  // Selects from anchor to cursor and shows the cursor.
  void setSelection(Position anchor, Position cursor);
  void selectAll();
  // The selected text with LF line ends; empty (and tooLarge set) when the selection holds
  // more than maxBytes of the file.
  QString selectedText(qint64 maxBytes, bool* tooLarge = nullptr);
  // Copies the selection to the clipboard (a box when it is too large).
  void copy();

  static constexpr qint64 kMaxCopyBytes = 64LL << 20;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void updateScrollBars();
  void ensureCursorVisible();
  Position positionAt(const QPoint& point);
  void moveCursor(Position to, bool extend);
  int lineHeight() const;
  qreal charWidth() const;

  std::unique_ptr<ReportFile> file_;
  QTimer* indexTimer_;
  Position anchor_, cursor_;
};

}  // namespace tabrix
