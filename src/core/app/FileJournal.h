// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files one command replaced or created, so that a command stopped by a fault can put
// them back. The atomic writer reports each target before it replaces it; the old file is
// held open (its bytes in memory where an open file cannot outlive its name) until the
// command ends, so nothing of it is left under a second name, not even after a kill.
#include <string>
#include <vector>

namespace tabrix {

class FileJournal {
 public:
  FileJournal() = default;
  FileJournal(const FileJournal&) = delete;
  FileJournal& operator=(const FileJournal&) = delete;
  // An unfinished journal keeps what the command wrote.
  ~FileJournal() { commit(); }

  // path is about to be replaced or created. Only its first report counts.
  void before(const std::string& path);
  // The command ended well: the kept old files go.
  void commit();
  // A command inside another one ended well: its entries join the outer journal, which
  // keeps the older file where both hold one (null: commit).
  void commitInto(FileJournal* outer);
  // The command failed: every reported file is as it was before the command. Putting a
  // file back is no change of a command around this one, so it is reported to none.
  void rollback();

 private:
  struct Entry {
    Entry() = default;
    Entry(Entry&& other) noexcept;
    Entry& operator=(Entry&&) = delete;
    ~Entry();
    std::string path;
    bool existed = false;  // an old file was there (a new file is removed on rollback)
    bool held = false;     // its old bytes can be put back
    int fd = -1;           // the old file, open for reading
    std::string bytes;     // or its bytes
  };
  std::vector<Entry> entries_;
};

}  // namespace tabrix
