// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a top-level window wholly on the screen it is on: no larger than the screen's
// free area (less the window's frame) and moved inside it.
class QWidget;

namespace tabrix {

void fitOnScreen(QWidget& window);

}  // namespace tabrix
