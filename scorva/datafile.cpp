// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile.hpp"

#include "control.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

std::string readWhole(const std::string& path, const std::string& fileLabel) {
  // Opened without waiting, so that a FIFO with no writer cannot hold the engine; anything
  // but a regular file (a FIFO, a device such as /dev/zero that never ends) is refused
  // before a byte of it is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw InputError(fileLabel, std::string("cannot be opened (") + std::strerror(errno) +
                                    "); expected the data file named on line 4 of the control "
                                    "file");
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::string kind = kindOf(info.st_mode);
    ::close(fd);
    throw InputError(fileLabel, "is " + kind +
                                    ", not a regular file; expected the data file named on line "
                                    "4 of the control file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::unique_ptr<FILE, int (*)(FILE*)> f(::fdopen(fd, "rb"), &std::fclose);
  if (!f) {
    ::close(fd);
    throw InputError(fileLabel, std::string("cannot be opened (") + std::strerror(errno) + ")");
  }
  // Room for the whole file at once when its size is known (a regular file), so the text
  // is read straight into place; else, and for anything beyond that size, in pieces.
  std::string text;
  if (info.st_size > 0) {
    text.resize(static_cast<std::size_t>(info.st_size));
    text.resize(std::fread(text.data(), 1, text.size(), f.get()));
  }
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
  if (std::ferror(f.get())) throw InputError(fileLabel, "cannot be read to its end");
  return text;
}

// Walks the file's lines against the control file's counts, in order, so the first fault
// found is the first in the file.
class DataLines {
 public:
  DataLines(const std::string& text, const std::string& label, int stimuli, int observers)
      : text_(text),
        label_(label),
        stimuli_(stimuli),
        observers_(observers),
        width_(5 * static_cast<std::size_t>(observers)) {}

  // Calls field(s, line) for each stimulus line, after checking its width.
  template <class F>
  void forEachLine(F&& field) const {
    std::size_t pos = 0;
    int s = 0;
    while (pos < text_.size()) {
      std::size_t end = text_.find('\n', pos);
      std::size_t next = end == std::string::npos ? text_.size() : end + 1;
      if (end == std::string::npos) end = text_.size();
      std::size_t lineEnd = end;
      if (lineEnd > pos && text_[lineEnd - 1] == '\r') --lineEnd;
      std::string_view line(text_.data() + pos, lineEnd - pos);
      pos = next;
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

  const std::string& text_;
  const std::string& label_;
  int stimuli_, observers_;
  std::size_t width_;
};

}  // namespace

RawData readDataFile(const std::string& path, const std::string& shownName, int stimuli,
                     int observers, bool storeValues) {
  const std::string label = "data file " + shownName;
  const std::string text = readWhole(path, label);
  const DataLines lines(text, label, stimuli, observers);
  RawData d;
  d.stimuli = stimuli;
  d.observers = observers;
  // Each field takes five bytes of the file, so the ratings never take more room than the
  // file can hold, whatever the counts claim: a row is added only once its line has the width.
  const std::size_t o = static_cast<std::size_t>(observers);
  std::vector<int> row(storeValues ? 0 : o);
  if (storeValues)
    d.values.reserve(std::min(static_cast<std::size_t>(stimuli) * o, text.size() / 5));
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
