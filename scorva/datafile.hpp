// SPDX-License-Identifier: GPL-3.0-or-later
// The engine data file: one line per stimulus, one five-column integer per observer.
#pragma once

#include <string>
#include <vector>

namespace scorva {

struct RawData {
  int stimuli = 0;
  int observers = 0;
  std::vector<int> values;  // stimulus-major: values[s * observers + o]
  int at(int s, int o) const { return values[static_cast<std::size_t>(s) * observers + o]; }
};

// Reads the file at path (named as shownName in messages); throws InputError on the first
// fault: a file that cannot be opened, a line count or width that does not match, a field
// that is not an integer. Room for the ratings follows the file's size and lines, never the
// counts alone, so counts the file cannot hold are refused without allocating them. Without
// storeValues every field is checked and none is kept (values stays empty).
RawData readDataFile(const std::string& path, const std::string& shownName, int stimuli,
                     int observers, bool storeValues = true);

}  // namespace scorva
