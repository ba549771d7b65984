#include "platform/QtSettingsStore.h"

#include <QSettings>
#include <QString>

namespace tabrix {

namespace {
QString qs(const std::string& s) {
  return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}
}  // namespace

std::string QtSettingsStore::get(const std::string& app, const std::string& section,
                                 const std::string& key, const std::string& defaultValue) {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, qs(app), qs(app));
  QVariant v = settings.value(qs(section) + "/" + qs(key));
  if (!v.isValid()) return defaultValue;
  return v.toString().toLocal8Bit().toStdString();
}

void QtSettingsStore::save(const std::string& app, const std::string& section,
                           const std::string& key, const std::string& value) {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, qs(app), qs(app));
  settings.setValue(qs(section) + "/" + qs(key), qs(value));
}

}  // namespace tabrix
