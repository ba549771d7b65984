// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Faults.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace tabrix::test {

// Only the soft limit is lowered and the hard limit is left as it was, so the destructor can raise
// the soft one back without privilege.
FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  // SIGXFSZ is ignored before the limit takes hold, so a write past it returns an error instead of
  // ending the test process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(previous_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

bool makeUnopenableFile(const std::string& path) {
  sockaddr_un address{};
  // The copy at the next step takes path.size() + 1 bytes, including the terminating null, so a
  // path as long as sun_path or longer is refused rather than cut short.
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // The socket file stays after the descriptor is closed; opening it fails (ENXIO).
  const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

bool runWithoutRoot(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return !::testing::Test::HasFailure();
  }
  // Buffered output is flushed before the fork so the child does not print it a second time.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    constexpr uid_t kUnused = 54321;
    // Groups are dropped before the user id because after setuid the process can no longer change
    // them; geteuid confirms that root is really gone.
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kUnused) == 0 &&
                         ::setuid(kUnused) == 0 && ::geteuid() == kUnused;
    if (dropped) body();
    std::fflush(nullptr);
    ::_exit(dropped && !::testing::Test::HasFailure() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  // A child ended by a signal counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tabrix::test
