// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font of the text windows, the summary box and printed text: every character as
// wide as the next, so the report's and the control file's columns line up.
#include <QFont>

namespace tabrix {

// True when i, M, 0 and . advance equally in the font as the screen shows it (what the
// columns need, whatever the font's own fixed-pitch flag says).
bool hasEqualAdvances(const QFont& font);

// The system's fixed font when it passes hasEqualAdvances, else the first known monospaced
// family that does; chosen once.
QFont monospaceFont();

}  // namespace tabrix
