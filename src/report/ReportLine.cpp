// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportLine.h"

#include <QStringDecoder>

namespace tabrix {

QString reportLineText(QByteArray raw) {
  while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
  while (raw.startsWith('\r')) raw.remove(0, 1);
  // Stateless, so each line decodes alone and nothing is carried over from the previous line; any
  // invalid byte switches the whole line to Latin-1.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(raw);
  if (utf8.hasError()) text = QString::fromLatin1(raw);
  if (!text.contains(QLatin1Char('\t'))) return text;
  QString expanded;
  for (QChar c : text) {
    // A tab pads to the next multiple of 8: after "abc" it adds 5 spaces, and at column 8 it adds
    // 8.
    if (c == QLatin1Char('\t'))
      expanded += QString(8 - expanded.size() % 8, QLatin1Char(' '));
    else
      expanded += c;
  }
  return expanded;
}

}  // namespace tabrix
