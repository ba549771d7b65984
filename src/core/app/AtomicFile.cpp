// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <streambuf>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/FileJournal.h"
#include "app/Translate.h"

namespace tabrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMark = ".tabrix-";
constexpr const char* kTempEnd = ".tmp";

std::string errnoText(int e) {
  return e ? std::string(std::strerror(e)) : translate("Files", "the file could not be written");
}

std::string folderOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string tempNameFor(const std::string& target) {
  static std::mt19937_64 rng{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08llx",
                static_cast<unsigned long long>(rng() & 0xffffffffULL));
  fs::path p(target);
  std::string name = "." + p.filename().string() + kTempMark + suffix + kTempEnd;
  return (p.parent_path() / name).string();
}

#ifndef _WIN32
// An output stream buffer over a file descriptor; remembers the first write error.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
  int error() const { return error_; }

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
    if (n < static_cast<std::streamsize>(epptr() - pptr())) {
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
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    setp(buf_, buf_ + sizeof buf_);
    return writeAll(buf_, n);
  }
  bool writeAll(const char* p, std::size_t n) {
    if (error_) return false;
    while (n > 0) {
      ssize_t w = ::write(fd_, p, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return false;
      }
      p += w;
      n -= static_cast<std::size_t>(w);
    }
    return true;
  }

  int fd_;
  int error_ = 0;
  char buf_[1 << 16];
};

// Opens an existing temporary file and tells whether a living writer holds it.
bool heldByWriter(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return true;  // cannot look: leave it
  struct stat st {};
  bool held = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) {
    // Still the same file under that name (not replaced since it was opened): remove it
    // while the lock keeps a new writer from taking it.
    struct stat now {};
    if (::lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev) {
      ::unlink(path.c_str());
    }
  }
  ::close(fd);
  return held;
}
#endif

}  // namespace

bool isOwnTemporaryName(const std::string& name) {
  const std::size_t markLen = std::strlen(kTempMark), endLen = std::strlen(kTempEnd);
  if (name.size() < 1 + markLen + 8 + endLen || name[0] != '.') return false;
  if (name.compare(name.size() - endLen, endLen, kTempEnd) != 0) return false;
  const std::size_t hex = name.size() - endLen - 8;
  if (name.compare(hex - markLen, markLen, kTempMark) != 0) return false;
  for (std::size_t i = hex; i < hex + 8; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

int removeStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isOwnTemporaryName(name)) continue;
#ifndef _WIN32
    if (!heldByWriter(it->path().string())) ++removed;
#else
    std::error_code ignored;  // a file still open for writing cannot be removed here
    if (fs::remove(it->path(), ignored)) ++removed;
#endif
  }
  return removed;
}

PendingFile::PendingFile(std::string target, bool mayBeAnonymous)
    : target_(std::move(target)), mayBeAnonymous_(mayBeAnonymous) {}

PendingFile::~PendingFile() {
  discard();
}

bool PendingFile::open(std::string* error) {
  discard();
  const std::string folder = folderOf(target_);
  removeStaleTemporaries(folder);
#ifndef _WIN32
#ifdef O_TMPFILE
  // A file with no name: it vanishes with the last descriptor, whatever kills the writer.
  // It is named later through /proc, so that must be there too.
  if (mayBeAnonymous_ && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_EX);  // keeps clean-ups off the name it briefly has on commit
      anonymous_ = true;
      writePath_ = "/proc/self/fd/" + std::to_string(fd_);
      return true;
    }
  }
#endif
  // A named file, locked for as long as a descriptor of it is open.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = tempNameFor(target_);
    int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = errnoText(errno);
      return false;
    }
    // Another writer's clean-up may have taken it between the create and the lock.
    struct stat mine {
    }, named{};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 &&
        ::lstat(name.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
        mine.st_dev == named.st_dev) {
      fd_ = fd;
      tempName_ = writePath_ = name;
      return true;
    }
    ::close(fd);
  }
  if (error) *error = translate("Files", "no temporary file could be created");
  return false;
#else
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = tempNameFor(target_);
    std::error_code ec;
    if (fs::exists(name, ec)) continue;
    std::ofstream(name, std::ios::binary);
    if (!fs::exists(name, ec)) break;
    tempName_ = writePath_ = name;
    return true;
  }
  if (error) *error = translate("Files", "no temporary file could be created");
  return false;
#endif
}

bool PendingFile::commit(std::string* error) {
  if (writePath_.empty()) {
    if (error) *error = translate("Files", "the file was not written");
    return false;
  }
  std::error_code ec;
#ifndef _WIN32
  if (anonymous_) {
    // Name the file: straight under the target's name when that is free; otherwise under
    // a fresh temporary name first, then renamed over the target in one step.
    if (::linkat(AT_FDCWD, writePath_.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      discard();
      return true;
    }
    if (errno != EEXIST) {
      if (error) *error = errnoText(errno);
      return false;
    }
    std::string name;
    for (int attempt = 0; attempt < 16 && name.empty(); ++attempt) {
      std::string candidate = tempNameFor(target_);
      if (::linkat(AT_FDCWD, writePath_.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) ==
          0) {
        name = candidate;
      } else if (errno != EEXIST) {
        if (error) *error = errnoText(errno);
        return false;
      }
    }
    if (name.empty()) {
      if (error) *error = translate("Files", "no temporary name was free");
      return false;
    }
    // Locked since it was opened, so a concurrent clean-up leaves that name alone.
    fs::rename(name, target_, ec);
    if (ec) {
      ::unlink(name.c_str());
      if (error) *error = ec.message();
      return false;
    }
    discard();
    return true;
  }
#endif
  fs::rename(tempName_, target_, ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  tempName_.clear();
  discard();
  return true;
}

void PendingFile::discard() {
  if (!tempName_.empty()) {
    std::error_code ignored;
    fs::remove(tempName_, ignored);
    tempName_.clear();
  }
#ifndef _WIN32
  if (fd_ >= 0) ::close(fd_);
#endif
  fd_ = -1;
  writePath_.clear();
  anonymous_ = false;
}

WriteResult writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& writer,
                                FileJournal* journal) {
  WriteResult result;
  if (path.empty()) {
    result.error = translate("Files", "no file name was given");
    return result;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    result.error = translate("Files", "it is a folder");
    return result;
  }
  PendingFile file(path);
  if (!file.open(&result.error)) return result;
#ifndef _WIN32
  {
    DescriptorBuffer buffer(file.descriptor());
    std::ostream out(&buffer);
    writer(out);
    out.flush();
    if (!out || buffer.error()) {
      result.error = errnoText(buffer.error());
      return result;  // the pending file goes away with its writer
    }
  }
#else
  {
    std::ofstream out(file.writePath(), std::ios::binary | std::ios::trunc);
    writer(out);
    out.close();
    if (!out) {
      result.error = translate("Files", "the file could not be written (the disk may be full)");
      return result;
    }
  }
#endif
  // The command in progress may have to put the old file back.
  if (journal) journal->before(path);
  if (!file.commit(&result.error)) return result;
  result.ok = true;
  return result;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    if (error) *error = translate("Files", "it is a folder, not a file");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  std::uintmax_t size = fs::file_size(path, ec);
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) bytes.append(buf, n);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    if (error) *error = translate("Files", "the file could not be read");
    return false;
  }
  return true;
}

}  // namespace tabrix
