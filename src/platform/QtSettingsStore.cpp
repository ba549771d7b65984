// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtSettingsStore.h"

#include <QSettings>

#include "platform/QtText.h"

namespace tabrix {

// Each call opens its own QSettings with app as both organisation and application name, so one
// app's keys share one INI file; the key is "section/key". A key that was never stored gives
// defaultValue.
std::string QtSettingsStore::get(const std::string& app, const std::string& section,
                                 const std::string& key, const std::string& defaultValue) {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, qs(app), qs(app));
  QVariant v = settings.value(qs(section) + "/" + qs(key));
  if (!v.isValid()) return defaultValue;
  return bytes(v.toString());
}

// Writes the value as text under "section/key"; QSettings writes its changes to the file when the
// object goes out of scope.
void QtSettingsStore::save(const std::string& app, const std::string& section,
                           const std::string& key, const std::string& value) {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, qs(app), qs(app));
  settings.setValue(qs(section) + "/" + qs(key), qs(value));
}

}  // namespace tabrix
