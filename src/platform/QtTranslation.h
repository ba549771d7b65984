// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's language for the window: Qt's translators for Tabrix's own texts and Qt's, and
// the core's translation port answered from them.
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tabrix {

// Where the program's .qm files are: share/tabrix/translations beside the folder of the
// executable (the installed tree and the build tree alike).
QString translationsFolder();

// Loads Tabrix's translation for locale (tabrix_de.qm for German...) from folder and Qt's
// own (qtbase_de.qm) from Qt's translations, installs them on the application and gives
// the core its translator. English and a language without a translation load nothing, so
// every text stays as written. Call once, after the application object exists and before
// any window or core object is made. True when Tabrix's translation was loaded.
bool installTranslations(const QLocale& locale, const QString& folder);

}  // namespace tabrix
