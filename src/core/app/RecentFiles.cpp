// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFiles.h"

#include <algorithm>
#include <filesystem>

#include "app/Host.h"

namespace tabrix {

namespace {
const char* const kApp = "Tabrix";
const char* const kSection = "RecentFiles";

// Slot index 0 becomes key "File1", and index 7 becomes "File8".
std::string slotKey(std::size_t index) {
  return "File" + std::to_string(index + 1);
}
}  // namespace

std::vector<std::string> loadRecentFiles(SettingsStore& store) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < kRecentFilesMax; ++i) {
    std::string path = store.get(kApp, kSection, slotKey(i), "");
    // Empty slots are skipped, and a repeated path keeps only its first, newest place.
    if (path.empty() || std::find(files.begin(), files.end(), path) != files.end()) continue;
    files.push_back(std::move(path));
  }
  return files;
}

std::vector<RecentFile> recentFileEntries(SettingsStore& store) {
  std::vector<RecentFile> entries;
  for (std::string& path : loadRecentFiles(store)) {
    std::error_code ec;
    // The error_code form reports an unreadable path as false instead of throwing.
    const bool exists = std::filesystem::is_regular_file(path, ec);
    entries.push_back({std::move(path), exists});
  }
  return entries;
}

void rememberRecentFile(SettingsStore& store, const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> files = loadRecentFiles(store);
  // Removing the path first means remembering a listed file moves it to the front rather than
  // listing it twice.
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (files.size() > kRecentFilesMax) files.resize(kRecentFilesMax);
  for (std::size_t i = 0; i < kRecentFilesMax; ++i) {
    // Every slot is written, with empty text past the list, so leftovers from an earlier, longer
    // list are cleared.
    store.save(kApp, kSection, slotKey(i), i < files.size() ? files[i] : std::string());
  }
}

}  // namespace tabrix
