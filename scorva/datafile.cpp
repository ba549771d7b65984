// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile.hpp"

#include "control.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

namespace scorva {

namespace {

// What a name holds when it is not a regular file.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

// The data file, opened: its descriptor and its size when it was opened.
class OpenedFile {
 public:
  OpenedFile(const std::string& path, const std::string& fileLabel) {
    // Opened without waiting, so that a FIFO with no writer cannot hold the engine;
    // anything but a regular file (a FIFO, a device such as /dev/zero that never ends) is
    // refused before a byte of it is read.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
      throw InputError(fileLabel, std::string("cannot be opened (") + std::strerror(errno) +
                                      "); expected the data file named on line 4 of the "
                                      "control file");
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd_);
      throw InputError(fileLabel,
                       "is " + kindOf(info.st_mode) +
                           ", not a regular file; expected the data file named on line 4 of "
                           "the control file");
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    size_ = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  }
  ~OpenedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // Up to n bytes into `to`; 0 at the end; -1 on a fault.
  ssize_t read(char* to, std::size_t n) const {
    for (;;) {
      const ssize_t got = ::read(fd_, to, n);
      if (got >= 0 || errno != EINTR) return got;
    }
  }
  std::size_t size() const { return size_; }

 private:
  int fd_ = -1;
  std::size_t size_ = 0;
};

// The file is read a piece at a time into one buffer that holds at least a whole line: the
// text is never all in memory at once, and no room as large as the file is made and filled.
constexpr std::size_t kPieceBytes = std::size_t{1} << 18;

// Walks the file's lines against the control file's counts, in order, so the first fault
// found is the first in the file.
class DataLines {
 public:
  DataLines(const OpenedFile& file, const std::string& label, int stimuli, int observers)
      : file_(file),
        label_(label),
        stimuli_(stimuli),
        observers_(observers),
        width_(5 * static_cast<std::size_t>(observers)) {}

  // Calls field(s, line) for each stimulus line, after checking its width.
  template <class F>
  void forEachLine(F&& field) const {
    // The file's text from `begin` to `filled` is still to be walked; `atEnd` once it has
    // all been read.
    std::size_t capacity = std::max(kPieceBytes, 2 * (width_ + 2));
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t begin = 0, filled = 0;
    bool atEnd = false;
    int s = 0;
    for (;;) {
      const char* const from = buffer.get() + begin;
      const auto* newline = static_cast<const char*>(std::memchr(from, '\n', filled - begin));
      if (newline == nullptr && !atEnd) {
        // The rest of the text to the front, the room grown when a line fills it all, and
        // the next piece after it.
        std::memmove(buffer.get(), from, filled - begin);
        filled -= begin;
        begin = 0;
        if (filled == capacity) {
          auto bigger = std::make_unique_for_overwrite<char[]>(2 * capacity);
          std::memcpy(bigger.get(), buffer.get(), filled);
          buffer = std::move(bigger);
          capacity *= 2;
        }
        const ssize_t got = file_.read(buffer.get() + filled, capacity - filled);
        if (got < 0) throw InputError(label_, "cannot be read to its end");
        if (got == 0) atEnd = true;
        filled += static_cast<std::size_t>(got);
        continue;
      }
      if (newline == nullptr && begin == filled) break;  // the text is all walked
      const std::size_t end =
          newline == nullptr ? filled : static_cast<std::size_t>(newline - buffer.get());
      std::size_t lineEnd = end;
      if (lineEnd > begin && buffer[lineEnd - 1] == '\r') --lineEnd;
      const std::string_view line(buffer.get() + begin, lineEnd - begin);
      begin = newline == nullptr ? filled : end + 1;
      if (s >= stimuli_) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        throw InputError(label_, s + 1,
                         "expected " + std::to_string(stimuli_) +
                             " lines, one per stimulus (the control file's count), found more");
      }
      std::size_t len = line.size();
      while (len > width_ && (line[len - 1] == ' ' || line[len - 1] == '\t')) --len;
      if (len != width_)
        throw InputError(label_, s + 1,
                         "expected " + std::to_string(observers_) + " fields of five characters (" +
                             std::to_string(width_) + " characters), found " +
                             std::to_string(line.size()) + " characters");
      field(s, line);
      ++s;
    }
    if (s < stimuli_)
      throw InputError(label_, s + 1,
                       "the file ends here; expected " + std::to_string(stimuli_) +
                           " lines, one per stimulus (the control file's count), found " +
                           std::to_string(s));
  }

  // Reads the fields of one line into row (observers values).
  void readFields(int s, std::string_view line, int* row) const {
    for (int o = 0; o < observers_; ++o) {
      const char* f = line.data() + 5 * o;
      // Most fields are one or two digits after blanks: read at once.
      if (f[0] == ' ' && f[1] == ' ' && f[2] == ' ' && isDigit(f[4])) {
        if (f[3] == ' ') {
          row[o] = f[4] - '0';
          continue;
        }
        if (isDigit(f[3])) {
          row[o] = (f[3] - '0') * 10 + (f[4] - '0');
          continue;
        }
      }
      int i = 0;
      while (i < 5 && f[i] == ' ') ++i;
      bool negative = false;
      if (i < 5 && f[i] == '-') {
        negative = true;
        ++i;
      }
      if (i == 5) badField(s, o, f);
      int v = 0;
      for (; i < 5; ++i) {
        if (f[i] < '0' || f[i] > '9') badField(s, o, f);
        v = v * 10 + (f[i] - '0');
      }
      row[o] = negative ? -v : v;
    }
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  [[noreturn]] void badField(int s, int o, const char* f) const {
    throw InputError(label_, s + 1,
                     "expected an integer in columns " + std::to_string(5 * o + 1) + "-" +
                         std::to_string(5 * o + 5) + " (observer " + std::to_string(o + 1) +
                         "), found \"" + std::string(f, 5) + "\"");
  }

  const OpenedFile& file_;
  const std::string& label_;
  int stimuli_, observers_;
  std::size_t width_;
};

}  // namespace

RawData readDataFile(const std::string& path, const std::string& shownName, int stimuli,
                     int observers, bool storeValues) {
  const std::string label = "data file " + shownName;
  const OpenedFile file(path, label);
  const DataLines lines(file, label, stimuli, observers);
  RawData d;
  d.stimuli = stimuli;
  d.observers = observers;
  // Each field takes five bytes of the file, so the ratings never take more room than the
  // file can hold, whatever the counts claim: a row is added only once its line has the width.
  const std::size_t o = static_cast<std::size_t>(observers);
  std::vector<int> row(storeValues ? 0 : o);
  if (storeValues)
    d.values.reserve(std::min(static_cast<std::size_t>(stimuli) * o, file.size() / 5));
  lines.forEachLine([&](int s, std::string_view line) {
    if (storeValues) {
      d.values.resize(d.values.size() + o);
      lines.readFields(s, line, d.values.data() + static_cast<std::size_t>(s) * o);
    } else {
      lines.readFields(s, line, row.data());
    }
  });
  return d;
}

}  // namespace scorva
