#include "app/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace tabrix {

namespace fs = std::filesystem;

namespace {
std::string tempNameBeside(const fs::path& target) {
  static std::mt19937_64 rng{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                static_cast<unsigned long long>(rng() & 0xffffffffULL));
  fs::path tmp = target;
  tmp += suffix;
  return tmp.string();
}
}  // namespace

WriteResult writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& writer) {
  WriteResult result;
  if (path.empty()) {
    result.error = "no file name was given";
    return result;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    result.error = "it is a folder";
    return result;
  }
  const std::string tmp = tempNameBeside(fs::path(path));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      result.error = std::strerror(errno);
      return result;
    }
    writer(out);
    out.flush();
    if (!out) {
      int e = errno;
      out.close();
      fs::remove(tmp, ec);  // best effort: the old file is untouched either way
      result.error = e ? std::strerror(e) : "the file could not be written";
      return result;
    }
    out.close();
    if (!out) {
      fs::remove(tmp, ec);  // best effort
      result.error = "the file could not be closed (the disk may be full)";
      return result;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);  // best effort
    result.error = ec.message();
    return result;
  }
  result.ok = true;
  return result;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    if (error) *error = "it is a folder, not a file";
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
    if (error) *error = "the file could not be read";
    return false;
  }
  return true;
}

}  // namespace tabrix
