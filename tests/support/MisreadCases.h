// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data files that were once misread, one folder each under data/misread. A folder
// holds the data file (perhaps in a folder of its own), a `case` file of keyword lines, and
// expected.dat when the file is read:
//   data PATH      the data file, relative to the case folder
//   yes            the long-name question is answered Yes
//   dat PATH       the engine data file it gives; its bytes are expected.dat
//   says TEXT      a box (a line of standard error) holds TEXT though the file is read
//   refused TEXT   the file is refused and the box holds TEXT; nothing is written
#include <ostream>
#include <string>
#include <vector>

namespace tabrix::test {

struct MisreadCase {
  std::string name;    // the folder's name
  std::string folder;  // the folder, ending with the separator
  std::string data, dat, says, refused;
  bool yes = false;
};

// Test names and messages show the case's folder name.
inline void PrintTo(const MisreadCase& c, std::ostream* os) {
  *os << c.name;
}

// Every folder under data/misread, in name order.
std::vector<MisreadCase> misreadCases();

// Copies the case's files into a work folder (ending with the separator).
void copyCase(const MisreadCase& c, const std::string& work);

// Every regular file under a folder, relative to it, in name order.
std::vector<std::string> filesIn(const std::string& folder);

}  // namespace tabrix::test
