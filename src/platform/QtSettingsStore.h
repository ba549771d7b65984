// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings store: QSettings, INI format, user scope; the application name of each call
// names the file, the section its group.
#include "app/Host.h"

namespace tabrix {

class QtSettingsStore : public SettingsStore {
 public:
  std::string get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& defaultValue) override;
  void save(const std::string& app, const std::string& section, const std::string& key,
            const std::string& value) override;
};

}  // namespace tabrix
