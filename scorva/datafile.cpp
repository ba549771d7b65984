#include "datafile.hpp"

#include "control.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace scorva {

namespace {

std::string readWhole(const std::string& path, const std::string& fileLabel) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f)
    throw InputError(fileLabel, std::string("cannot be opened (") + std::strerror(errno) +
                                    "); expected the data file named on line 4 of the control "
                                    "file");
  std::string text;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
  if (std::ferror(f.get())) throw InputError(fileLabel, "cannot be read to its end");
  return text;
}

}  // namespace

RawData readDataFile(const std::string& path, const std::string& shownName, int stimuli,
                     int observers) {
  const std::string label = "data file " + shownName;
  const std::string text = readWhole(path, label);
  RawData d;
  d.stimuli = stimuli;
  d.observers = observers;
  d.values.resize(static_cast<std::size_t>(stimuli) * static_cast<std::size_t>(observers));
  const std::size_t width = 5 * static_cast<std::size_t>(observers);

  std::size_t pos = 0;
  int s = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::size_t lineEnd = end;
    if (lineEnd > pos && text[lineEnd - 1] == '\r') --lineEnd;
    std::string_view line(text.data() + pos, lineEnd - pos);
    pos = next;
    if (s >= stimuli) {
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      throw InputError(label, s + 1,
                       "expected " + std::to_string(stimuli) +
                           " lines, one per stimulus (the control file's count), found more");
    }
    std::size_t len = line.size();
    while (len > width && (line[len - 1] == ' ' || line[len - 1] == '\t')) --len;
    if (len != width)
      throw InputError(label, s + 1,
                       "expected " + std::to_string(observers) + " fields of five characters (" +
                           std::to_string(width) + " characters), found " +
                           std::to_string(line.size()) + " characters");
    int* row = d.values.data() + static_cast<std::size_t>(s) * observers;
    for (int o = 0; o < observers; ++o) {
      const char* f = line.data() + 5 * o;
      int i = 0;
      while (i < 5 && f[i] == ' ') ++i;
      bool negative = false;
      if (i < 5 && f[i] == '-') {
        negative = true;
        ++i;
      }
      if (i == 5)
        throw InputError(label, s + 1,
                         "expected an integer in columns " + std::to_string(5 * o + 1) + "-" +
                             std::to_string(5 * o + 5) + " (observer " + std::to_string(o + 1) +
                             "), found \"" + std::string(f, 5) + "\"");
      int v = 0;
      for (; i < 5; ++i) {
        if (f[i] < '0' || f[i] > '9')
          throw InputError(label, s + 1,
                           "expected an integer in columns " + std::to_string(5 * o + 1) + "-" +
                               std::to_string(5 * o + 5) + " (observer " + std::to_string(o + 1) +
                               "), found \"" + std::string(f, 5) + "\"");
        v = v * 10 + (f[i] - '0');
      }
      row[o] = negative ? -v : v;
    }
    ++s;
  }
  if (s < stimuli)
    throw InputError(label, s + 1,
                     "the file ends here; expected " + std::to_string(stimuli) +
                         " lines, one per stimulus (the control file's count), found " +
                         std::to_string(s));
  return d;
}

}  // namespace scorva
