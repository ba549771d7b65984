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
// that is not an integer.
RawData readDataFile(const std::string& path, const std::string& shownName, int stimuli,
                     int observers);

}  // namespace scorva
