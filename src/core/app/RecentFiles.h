// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files opened last, newest first, for File > Recent Files. They are kept in the
// settings store under application "Tabrix", section "RecentFiles", keys File1 to File8;
// a slot no file fills holds empty text.
#include <cstddef>
#include <string>
#include <vector>

namespace tabrix {

class SettingsStore;

inline constexpr std::size_t kRecentFilesMax = 8;

struct RecentFile {
  std::string path;
  bool exists = false;  // a file that has gone since is listed, but cannot be chosen
};

// The list as stored: empty slots skipped, a path stored twice listed once.
std::vector<std::string> loadRecentFiles(SettingsStore& store);
// The list with whether each file is still there (a folder of that name is not a file).
std::vector<RecentFile> recentFileEntries(SettingsStore& store);
// Puts path at the front (moving it there when listed already), keeps the newest eight
// and writes every slot.
void rememberRecentFile(SettingsStore& store, const std::string& path);

}  // namespace tabrix
