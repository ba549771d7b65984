// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tabrix::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  // create_directory returns false when the name already exists, so a clash just tries another
  // random number, up to 100 times before giving up.
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / ("tabrix-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      // The separator is appended so callers can join a file name with plain concatenation.
      path_ = p.string() + "/";
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave folders read-only; give the rights back before removing.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The top folder itself is not among the entries the iterator visits, so it gets its rights back
  // separately.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string p = path_ + name;
  std::ofstream out(p, std::ios::binary);
  // Binary mode keeps the bytes exactly as given, CR LF included.
  out << bytes;
  return p;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string fixturePath(const std::string& relative) {
  return std::string(TABRIX_TEST_DATA) + "/" + relative;
}

}  // namespace tabrix::test
