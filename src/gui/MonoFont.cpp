// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MonoFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace tabrix {

// Measures the advance of M and requires each of i, 0 and . to match it within qFuzzyCompare; a
// width of zero or less fails at once, so a font the metrics cannot size never passes.
bool hasEqualAdvances(const QFont& font) {
  const QFontMetricsF metrics(font);
  const qreal width = metrics.horizontalAdvance(QLatin1Char('M'));
  if (width <= 0) return false;
  for (QChar c : {QLatin1Char('i'), QLatin1Char('0'), QLatin1Char('.')}) {
    if (!qFuzzyCompare(metrics.horizontalAdvance(c), width)) return false;
  }
  return true;
}

namespace {

// Each family is tried in list order with the TypeWriter hint and the fixed-pitch flag, and the
// first one whose advances really match wins; when none does, the system font is kept even though
// it failed.
QFont chooseMonospaceFont() {
  const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (hasEqualAdvances(system)) return system;
  const QStringList families = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
                                "Noto Mono",        "Cousine",         "Consolas",
                                "Courier New",      "Courier",         "monospace"};
  for (const QString& family : families) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // pointSizeF() is -1 for a font sized in pixels, and then the family keeps its own default
    // size.
    if (system.pointSizeF() > 0) font.setPointSizeF(system.pointSizeF());
    if (hasEqualAdvances(font)) return font;
  }
  return system;  // nothing better is installed
}

}  // namespace

QFont monospaceFont() {
  // A function-local static, so the search runs on the first call only; every later call returns a
  // copy of that same font.
  static const QFont font = chooseMonospaceFont();
  return font;
}

}  // namespace tabrix
