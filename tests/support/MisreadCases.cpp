// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MisreadCases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/TestFiles.h"

namespace tabrix::test {

namespace fs = std::filesystem;

std::vector<MisreadCase> misreadCases() {
  std::vector<MisreadCase> cases;
  // directory_iterator gives no order, which is why the cases are sorted by folder name at the
  // end.
  for (const auto& entry : fs::directory_iterator(fixturePath("misread"))) {
    if (!entry.is_directory()) continue;
    MisreadCase c;
    c.name = entry.path().filename().string();
    c.folder = entry.path().string() + "/";
    std::ifstream in(c.folder + "case");
    if (!in) throw std::runtime_error("no case file in " + c.folder);
    for (std::string line; std::getline(in, line);) {
      // A line is a key, one space, then the rest as its value; "yes" alone has no space and gets
      // an empty value, and "data sub/x.csv" gives key "data" and value "sub/x.csv".
      const std::size_t space = line.find(' ');
      const std::string key = line.substr(0, space);
      const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
      if (key == "data") {
        c.data = value;
      } else if (key == "dat") {
        c.dat = value;
      } else if (key == "says") {
        c.says = value;
      } else if (key == "refused") {
        c.refused = value;
      } else if (key == "yes") {
        c.yes = true;
      } else if (!key.empty()) {
        // An empty line gives an empty key and is skipped; any other key is unknown and stops the
        // loading.
        throw std::runtime_error("unknown key " + key + " in " + c.folder + "case");
      }
    }
    // Exactly one of dat and refused must be set: dat.empty() == refused.empty() is true when both
    // or neither are given.
    if (c.data.empty() || c.dat.empty() == c.refused.empty()) {
      throw std::runtime_error(c.folder + "case needs data and either dat or refused");
    }
    cases.push_back(c);
  }
  std::sort(cases.begin(), cases.end(),
            [](const MisreadCase& a, const MisreadCase& b) { return a.name < b.name; });
  return cases;
}

void copyCase(const MisreadCase& c, const std::string& work) {
  fs::copy(c.folder, work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // The work folder keeps only the data files; the case description and the expected result are
  // taken out.
  fs::remove(work + "case");
  fs::remove(work + "expected.dat");
}

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    // Folders are not listed, so an empty folder adds nothing.
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tabrix::test
