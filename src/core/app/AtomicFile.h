// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file whole: the bytes go to a temporary file in the same folder and the
// temporary file then takes the target's name. A failed write never leaves a half file or
// loses the old one, and no temporary file outlives its writer: where the file system
// allows it the temporary file has no name at all until it is complete (a killed writer
// leaves nothing); elsewhere it has a recognisable name, is locked while its writer lives,
// and the next write into that folder removes it once its writer is gone.
// The engine keeps a copy of its own (scorva/atomic_file): the two programs share no code, so
// the copy is deliberate, and tests/agreement runs the same cases on both.
#include <functional>
#include <ostream>
#include <string>

namespace tabrix {

struct WriteResult {
  bool ok = false;
  std::string error;  // the reason, for a box naming the path
};

class FileJournal;

// journal: the journal of the command the write belongs to, told before the target is
// replaced so that a failed command can put the old file back; null outside a command.
WriteResult writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& writer,
                                FileJournal* journal = nullptr);

// Reads a whole file; false (and why) when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// A file being written that takes its target's name only on commit(); discarded (leaving
// no trace) when it is destroyed uncommitted.
class PendingFile {
 public:
  // mayBeAnonymous false: always a named temporary file (as where the file system
  // cannot hold a file without a name).
  explicit PendingFile(std::string target, bool mayBeAnonymous = true);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Creates the temporary file in the target's folder (removing stale temporaries of
  // earlier writers there first); false and why when it cannot be created.
  bool open(std::string* error);
  // A name under which this or another process can open the file for reading or writing
  // while it is pending (for a program's redirected output).
  const std::string& writePath() const { return writePath_; }
  // The open descriptor of the file, for writing to it directly.
  int descriptor() const { return fd_; }
  // Gives the file the target's name, replacing a file of that name in one step.
  bool commit(std::string* error);
  // Removes the file (nothing of it stays under any name).
  void discard();
  // True when the file has no name while pending (nothing to clean up after a kill).
  bool anonymous() const { return anonymous_; }

 private:
  std::string target_;
  bool mayBeAnonymous_;
  std::string tempName_;   // the named temporary file, empty when anonymous
  std::string writePath_;  // the name to open it by while pending
  int fd_ = -1;
  bool anonymous_ = false;
};

// The name pattern of our own temporary files: "." + target file name + ".tabrix-" + 8 hex
// digits + ".tmp". True when fileName (no folder) has that form.
bool isOwnTemporaryName(const std::string& fileName);

// Removes the temporary files in folder that no living writer holds; returns how many.
int removeStaleTemporaries(const std::string& folder);

}  // namespace tabrix
