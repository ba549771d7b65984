// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileJournal.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/AtomicFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tabrix {

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// The whole content of an open file, read from its start.
bool readDescriptor(int fd, std::string& bytes) {
  // Reads with pread from offset 0 in 64 KiB pieces, so the descriptor's own position is neither
  // used nor moved. A read error returns false with whatever was appended so far.
  bytes.clear();
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}
#endif

}  // namespace

FileJournal::Entry::~Entry() {
#ifndef _WIN32
  if (fd >= 0) ::close(fd);
#endif
}

FileJournal::Entry::Entry(Entry&& other) noexcept
    : path(std::move(other.path)),
      existed(other.existed),
      held(other.held),
      fd(std::exchange(other.fd, -1)),
      bytes(std::move(other.bytes)) {}

// Only the first report of a path records anything, so the state from before the command's first
// write is the one kept. symlink_status makes a dangling link count as existing, and only regular
// files are held.
void FileJournal::before(const std::string& path) {
  auto seen = [&](const Entry& e) { return e.path == path; };
  if (std::any_of(entries_.begin(), entries_.end(), seen)) return;
  Entry entry;
  entry.path = path;
  std::error_code ec;
  entry.existed = fs::exists(fs::symlink_status(path, ec));
  if (fs::is_regular_file(path, ec)) {
#ifndef _WIN32
    // The old file stays readable through the open descriptor after a new one takes its
    // name; nothing of it is left under any name when the process ends.
    entry.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    entry.held = entry.fd >= 0;
#else
    entry.held = readWholeFile(path, entry.bytes);
#endif
  }
  entries_.push_back(std::move(entry));
}

void FileJournal::commit() {
  entries_.clear();
}

// Entries for paths the outer journal already has are dropped, so its older copy wins. Moved
// entries take their descriptor with them.
void FileJournal::commitInto(FileJournal* outer) {
  if (!outer) {
    commit();
    return;
  }
  for (Entry& e : entries_) {
    auto same = [&](const Entry& o) { return o.path == e.path; };
    if (std::none_of(outer->entries_.begin(), outer->entries_.end(), same)) {
      outer->entries_.push_back(std::move(e));
    }
  }
  entries_.clear();
}

// Undoes in reverse report order. Held files are rewritten without a journal, and a file that did
// not exist is removed. A file that existed but could not be held, or whose bytes cannot be
// reread, stays as the command left it.
void FileJournal::rollback() {
  std::error_code ignored;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->held) {
#ifndef _WIN32
      if (!readDescriptor(it->fd, it->bytes)) continue;
#endif
      const std::string& bytes = it->bytes;
      (void)writeFileAtomically(it->path, [&bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      });
    } else if (!it->existed) {
      fs::remove(it->path, ignored);
    }
  }
  entries_.clear();
}

}  // namespace tabrix
