// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>

namespace scorva {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMark = ".scorva-";
constexpr const char* kEnd = ".tmp";

std::string errorText(int e) {
  return e ? std::strerror(e) : "the file could not be written";
}

std::string folderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// An output buffer over a file descriptor that remembers the first failed write.
class DescriptorBuffer : public std::streambuf {
 public:
  // handOver: the file will replace another (see startWriteback).
  DescriptorBuffer(int fd, bool handOver) : fd_(fd), handOver_(handOver) {
    setp(buf_, buf_ + sizeof buf_);
  }
  int error() const { return error_; }
  bool finish() { return drain(); }

 protected:
  int_type overflow(int_type ch) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n < epptr() - pptr()) {
      std::memcpy(pptr(), s, static_cast<std::size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    if (!drain() || !writeAll(s, static_cast<std::size_t>(n))) return 0;
    return n;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const auto n = static_cast<std::size_t>(pptr() - pbase());
    setp(buf_, buf_ + sizeof buf_);
    return writeAll(buf_, n);
  }
  bool writeAll(const char* p, std::size_t n) {
    if (error_) return false;
    while (n > 0) {
      const ssize_t w = ::write(fd_, p, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return false;
      }
      p += w;
      n -= static_cast<std::size_t>(w);
      written_ += static_cast<std::uint64_t>(w);
    }
    startWriteback();
    return true;
  }
  // Hands what was written to the disk a few megabytes at a time as the file grows, when
  // it will replace another file: renaming a file over another makes some file systems
  // (ext4) start putting the whole new file on the disk first, and the rename waits for
  // that; so the disk works beside the writing. A file that replaces none is left to the
  // system's own pace. Only a hint: a system without it, or a refusal, changes nothing.
  void startWriteback() {
#ifdef SYNC_FILE_RANGE_WRITE
    constexpr std::uint64_t kStep = std::uint64_t{8} << 20;
    if (!handOver_ || written_ - handedOver_ < kStep) return;
    ::sync_file_range(fd_, static_cast<off_t>(handedOver_),
                      static_cast<off_t>(written_ - handedOver_), SYNC_FILE_RANGE_WRITE);
    handedOver_ = written_;
#endif
  }

  int fd_;
  bool handOver_;
  int error_ = 0;
  std::uint64_t written_ = 0, handedOver_ = 0;
  char buf_[1 << 16];
};

// Runs write into fd; returns an error text, empty when every byte reached the file, and
// sets error to the system's error number of a failed write.
std::string writeInto(int fd, const std::string& shownName, bool replacing,
                      const std::function<void(std::ostream&)>& write, int& error) {
  DescriptorBuffer buffer(fd, replacing);
  std::ostream out(&buffer);
  write(out);
  const bool drained = buffer.finish();
  error = buffer.error();
  if (!out || !drained) return "cannot write " + shownName + " (" + errorText(buffer.error()) + ")";
  return {};
}

// The process id in a fallback temporary file's name, or 0 when the name is not one.
long writerOf(const std::string& name) {
  const std::size_t end = name.size() >= std::strlen(kEnd) ? name.rfind(kEnd) : std::string::npos;
  const std::size_t mark = name.rfind(kMark);
  if (name.empty() || name[0] != '.' || mark == std::string::npos || end == std::string::npos ||
      end <= mark + std::strlen(kMark))
    return 0;
  long pid = 0;
  const char* first = name.data() + mark + std::strlen(kMark);
  const char* last = name.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, pid);
  return ec == std::errc() && ptr == last && pid > 0 ? pid : 0;
}

}  // namespace

std::string temporaryNameFor(const std::string& path, long pid) {
  const fs::path p(path);
  return (p.parent_path() / ("." + p.filename().string() + kMark + std::to_string(pid) + kEnd))
      .string();
}

int removeStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = writerOf(name);
    if (pid == 0) continue;
    // A name whose writer still runs (or that another user's process holds) stays.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (fs::remove(it->path(), ignored)) ++removed;
  }
  return removed;
}

StagedFile::~StagedFile() {
  discard();
}

void StagedFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

std::string StagedFile::write(const std::string& path,
                              const std::function<void(std::ostream&)>& write) {
  discard();
  path_ = path;
  error_ = 0;
  removeStaleTemporaries(folderOf(path));
  struct stat target {};
  const bool replacing = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
#ifdef O_TMPFILE
  // The unnamed file can be named later only through /proc.
  if (::access("/proc/self/fd", F_OK) == 0) {
    const int fd = ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      std::string failure;
      try {
        failure = writeInto(fd, path, replacing, write, error_);
      } catch (...) {
        discard();
        throw;
      }
      if (!failure.empty()) discard();
      return failure;
    }
  }
#endif
  temp_ = temporaryNameFor(path, static_cast<long>(::getpid()));
  const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error_ = errno;
    const std::string failure = "cannot create " + temp_ + " (" + errorText(error_) + ")";
    temp_.clear();
    return failure;
  }
  std::string failure;
  try {
    failure = writeInto(fd, temp_, replacing, write, error_);
  } catch (...) {
    ::close(fd);
    discard();
    throw;
  }
  if (::close(fd) != 0 && failure.empty()) {
    error_ = errno;
    failure = "cannot close " + temp_;
  }
  if (!failure.empty()) discard();
  return failure;
}

std::string StagedFile::commit() {
  std::string failure;
  if (fd_ >= 0) {
    // Linked under a fresh name beside the target, then renamed over it.
    const std::string procName = "/proc/self/fd/" + std::to_string(fd_);
    temp_ = temporaryNameFor(path_, static_cast<long>(::getpid()));
    int linked = ::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == EEXIST) {
      // Left by an earlier process with this id: it is not ours to keep.
      ::unlink(temp_.c_str());
      linked = ::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (linked != 0) {
      error_ = errno;
      failure = "cannot name " + path_ + " (" + errorText(error_) + ")";
      temp_.clear();
      discard();
      return failure;
    }
  }
  if (temp_.empty()) return "nothing was written for " + path_;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    error_ = errno;
    failure = "cannot rename " + temp_ + " to " + path_ + " (" + errorText(error_) + ")";
  } else {
    temp_.clear();
  }
  discard();
  return failure;
}

bool StagedFile::failedForRoom() const {
  return error_ == ENOSPC || error_ == EFBIG || error_ == EDQUOT;
}

std::string writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& write) {
  StagedFile file;
  std::string failure = file.write(path, write);
  return failure.empty() ? file.commit() : failure;
}

}  // namespace scorva
