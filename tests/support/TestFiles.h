// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary folders and whole-file helpers for tests.
#include <string>

namespace tabrix::test {

// A fresh empty folder under the system's temp folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder, ending with the separator.
  const std::string& path() const { return path_; }
  // Writes bytes to name inside the folder and returns the full path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string readFile(const std::string& path);
// A fixture under tests/data.
std::string fixturePath(const std::string& relative);

}  // namespace tabrix::test
