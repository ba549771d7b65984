// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeptFile.h"

#include <cerrno>
#include <utility>

#include "app/AtomicFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tabrix {

// Only records the name; nothing is opened until keep().
KeptFile::KeptFile(std::string target) : target_(std::move(target)) {}

KeptFile::~KeptFile() {
  drop();
}

#ifndef _WIN32

bool KeptFile::keep() {
  // Letting go first makes a second keep() replace the earlier hold instead of leaving it open.
  drop();
  fd_ = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st {};
  // Anything that opened but is not a regular file, such as a directory, is let go, so keep() then
  // returns false.
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) drop();
  return fd_ >= 0;
}

bool KeptFile::unchanged() const {
  struct stat held {
  }, now{};
  // Sameness is device and inode, not content: a new file under the name counts as changed even
  // with equal bytes, and a missing target gives false.
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(target_.c_str(), &now) == 0 &&
         held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

bool KeptFile::restore() {
  if (fd_ < 0) return false;
  if (unchanged()) return true;
  PendingFile file(target_);
  // Rewinds the held descriptor, since its offset may have moved since keep().
  if (!file.open(nullptr) || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    // A write can take fewer bytes than asked, so each chunk loops until all of it is out.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(file.descriptor(), buffer + done, std::size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
  }
  return file.commit(nullptr);
}

void KeptFile::drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

#else

// Elsewhere nothing is held: a replaced file is removed instead of put back.
bool KeptFile::keep() {
  return false;
}
bool KeptFile::unchanged() const {
  return false;
}
bool KeptFile::restore() {
  return false;
}
void KeptFile::drop() {}

#endif

}  // namespace tabrix
