// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Faults that hold for every user, root included, so the failure paths run in CI too.
#include <functional>
#include <string>

namespace tabrix::test {

// While it lives, a file this process writes cannot grow beyond `bytes`: a write past it
// fails (EFBIG) as on a full disk. The signal such a write raises is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long previous_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

// A path that exists but that no user can open for reading: a local socket at `path`.
// Returns false when the socket could not be made.
bool makeUnopenableFile(const std::string& path);

// Runs `body` without the rights of root: directly for an ordinary user; for root in a
// child process that gives up root for an unused user id first (permissions then hold, as
// for anyone). The folders the body uses must be open to others. Failed expectations in
// the child are printed there and make the result false.
bool runWithoutRoot(const std::function<void()>& body);

}  // namespace tabrix::test
