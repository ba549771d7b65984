#pragma once
// Writing a file whole: the bytes go to a temporary file in the same folder, are flushed
// and checked, and the temporary file is renamed over the target. A failed write never
// leaves a half file or loses the old one.
#include <functional>
#include <ostream>
#include <string>

namespace tabrix {

struct WriteResult {
  bool ok = false;
  std::string error;  // the reason, for a box naming the path
};

WriteResult writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& writer);

// Reads a whole file; false (and why) when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

}  // namespace tabrix
