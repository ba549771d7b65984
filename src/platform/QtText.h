// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core holds texts as bytes in the system's code page; Qt holds Unicode. These two
// functions are the only crossing.
#include <QByteArray>
#include <QString>
#include <string>

namespace tabrix {

inline QString qs(const std::string& s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string bytes(const QString& s) {
  const QByteArray b = s.toLocal8Bit();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace tabrix
