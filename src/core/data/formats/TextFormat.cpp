// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/TextFormat.h"
#include "app/Translate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tabrix {

bool readDataFile(const std::string& path, LargeBuffer& bytes, std::size_t& size,
                  std::string& why) {
  std::error_code ec;
  // A folder is caught first so that it gets its own message rather than a read error.
  if (std::filesystem::is_directory(path, ec)) {
    why = translate("Data", "it is a folder, not a file");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  const std::uintmax_t expected = std::filesystem::file_size(path, ec);
  // One byte more than the file holds, so that a short read tells its end was reached.
  std::size_t capacity = ec ? std::size_t(1) << 16 : static_cast<std::size_t>(expected) + 1;
  size = 0;
  bool failed = false;
  try {
    bytes = LargeBuffer(capacity);
    while (true) {
      size += std::fread(bytes.data() + size, 1, capacity - size, file);
      // A short read means the end of the file or an error, and ferror tells the two apart.
      if (size < capacity) {
        failed = std::ferror(file) != 0;
        break;
      }
      // A full buffer means the file may hold more (it may have grown since its size was taken),
      // so the capacity doubles and reading goes on.
      LargeBuffer bigger(capacity * 2);
      std::memcpy(bigger.data(), bytes.data(), size);
      bytes = std::move(bigger);
      capacity *= 2;
    }
  } catch (...) {
    std::fclose(file);
    throw;
  }
  std::fclose(file);
  if (failed) {
    why = translate("Data", "the file could not be read");
    return false;
  }
  return true;
}

// The sheet name is not used by text files. A failure keeps ok false and wraps the reason as "it
// could not be read (...)".
FormatText TextFormat::read(const std::string& path, const std::string&) const {
  FormatText out;
  out.commaDelimited = comma_;
  std::string why;
  if (!readDataFile(path, out.bytes, out.size, why)) {
    out.error = fillIn(translate("Data", "it could not be read (%1)."), {why});
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace tabrix
