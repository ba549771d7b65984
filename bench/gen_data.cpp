// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the import benchmark's data files into a folder, for comparisons with other
// readers:  tabrix_gen_data FOLDER  ->  FOLDER/wide.csv (2,000 x 2,000), FOLDER/tall.txt
// (30,000 x 300, tab-delimited).
#include <cstdio>
#include <string>

#include "ImportData.h"

namespace {
bool writeFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  if (!writeFile(folder + "wide.csv", tabrix::bench::wideCsv()) ||
      !writeFile(folder + "tall.txt", tabrix::bench::longTsv())) {
    std::fprintf(stderr, "cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
