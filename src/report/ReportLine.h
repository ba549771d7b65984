// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of the text report as the window, the PDF and the search show it.
#include <QByteArray>
#include <QString>

namespace tabrix {

// The line's bytes without its end (and a stray carriage return at either end), decoded as
// UTF-8 or else Latin-1, tabs expanded to columns of 8.
QString reportLineText(QByteArray raw);

}  // namespace tabrix
