// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tabrix {

void fitOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The screen whose area holds the window's centre, when there is one.
  if (QScreen* at = QGuiApplication::screenAt(window.geometry().center())) screen = at;
  const QRect area = screen->availableGeometry();
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  // The frame's extra width and height are outer minus inner, never below 0.
  const int frameWidth = std::max(0, outer.width() - inner.width());
  const int frameHeight = std::max(0, outer.height() - inner.height());
  const QSize room(std::max(1, area.width() - frameWidth),
                   std::max(1, area.height() - frameHeight));
  // The client size is shrunk to the room left, but not below the window's minimum size, as long
  // as that minimum fits in the room.
  const QSize size = inner.size().boundedTo(room).expandedTo(window.minimumSize().boundedTo(room));
  if (size != inner.size()) window.resize(size);
  const int outerWidth = size.width() + frameWidth;
  const int outerHeight = size.height() + frameHeight;
  // QRect::right() is left + width - 1, hence the + 1: an area 1920 wide at 0 and a window 800
  // wide give a left edge of at most 1120.
  const int left = std::clamp(outer.left(), area.left(), area.right() + 1 - outerWidth);
  const int top = std::clamp(outer.top(), area.top(), area.bottom() + 1 - outerHeight);
  if (left != outer.left() || top != outer.top()) window.move(left, top);
}

}  // namespace tabrix
