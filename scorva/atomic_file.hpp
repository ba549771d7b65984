// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own atomic writer. Tabrix has one of its own (src/core/app/AtomicFile): the
// two programs share no code, so the copy is deliberate, and tests/agreement runs the same
// cases on both.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace scorva {

// Writes a file whole or not at all. On Linux the bytes go into a file with no name in the
// target's folder (O_TMPFILE), which is given the target's name only once it is complete, so
// a killed engine leaves nothing behind. Where the file system cannot do that, a named
// temporary file is used; it carries the writer's process id, and a later write into the
// same folder removes those whose writer is gone. Returns an error text, empty on success.
std::string writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& write);

// A file written whole that takes its target's name only on commit(), so that the files of
// one run can be named together once every one of them is whole. Until then it has no name
// (or, where the file system cannot do that, the named temporary file of the fallback), and
// one that is never committed leaves nothing behind.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes the bytes for path; returns an error text, empty when every byte was written.
  std::string write(const std::string& path, const std::function<void(std::ostream&)>& write);
  // Gives the written file its target's name, replacing what had it; an error text, empty
  // on success.
  std::string commit();
  // Drops what was written.
  void discard();
  // Whether the last write or commit failed for want of room: the disk or the quota full,
  // or the file larger than the process may write.
  bool failedForRoom() const;

 private:
  std::string path_;
  int error_ = 0;     // the system's error number of the last failure, 0 for none
  int fd_ = -1;       // the unnamed file, held until it is named
  std::string temp_;  // the fallback's named temporary file
};

// The named temporary file the fallback uses for path and process id pid.
std::string temporaryNameFor(const std::string& path, long pid);

// Removes the fallback's temporary files in folder whose writing process no longer runs;
// returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

}  // namespace scorva
