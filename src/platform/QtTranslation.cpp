// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/Translate.h"
#include "platform/QtText.h"

namespace tabrix {

namespace {

class QtTranslationPort : public Translator {
 public:
  std::string translate(const char* context, const char* sourceText) const override {
    const QString t = QCoreApplication::translate(context, sourceText);
    // An untranslated text keeps its own bytes.
    if (t == QString::fromUtf8(sourceText)) return sourceText;
    return bytes(t);
  }
};

}  // namespace

QString translationsFolder() {
  return QDir(QCoreApplication::applicationDirPath())
      .absoluteFilePath(QStringLiteral("../share/tabrix/translations"));
}

bool installTranslations(const QLocale& locale, const QString& folder) {
  // English is the language the texts are written in.
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return false;
  auto* own = new QTranslator(QCoreApplication::instance());
  if (!own->load(locale, QStringLiteral("tabrix"), QStringLiteral("_"), folder)) {
    delete own;
    return false;
  }
  QCoreApplication::installTranslator(own);
  // Qt's own texts (the buttons of boxes, the file dialog) in the same language, where the
  // system has them.
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
  } else {
    delete qt;
  }
  static const QtTranslationPort port;
  setTranslator(&port);
  return true;
}

}  // namespace tabrix
