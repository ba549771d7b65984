// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OutputTarget.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace tabrix {

namespace fs = std::filesystem;

namespace {

std::string kindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

// The name as one path, for comparing names of files that are not there yet.
fs::path sameName(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::path(path).lexically_normal() : p;
}

}  // namespace

std::vector<AnalysisFile> analysisFilesOf(const std::string& reportPath,
                                          const std::string& dataPath) {
  std::vector<AnalysisFile> files;
  if (!dataPath.empty()) files.push_back({dataPath, "the data file"});
  if (reportPath.empty()) return files;
  const fs::path report(reportPath);
  const auto beside = [&report](const char* extension) {
    return fs::path(report).replace_extension(extension).string();
  };
  files.push_back({reportPath, "the report"});
  files.push_back({beside(".json"), "the results file"});
  files.push_back({beside(".sav"), "the saved-output file"});
  files.push_back({beside(".run"), "the control file"});
  files.push_back({beside(".dat"), "the engine data file"});
  files.push_back({beside(".tbx"), "the parameter file"});
  return files;
}

bool isReadOnly(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status)) return false;
  constexpr fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((status.permissions() & kWrite) == fs::perms::none) return true;
#if __has_include(<unistd.h>)
  if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) return true;
#endif
  return false;
}

std::string targetFault(std::string& path) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  if (ec || !fs::exists(own)) return {};  // a new file
  fs::file_status reached = own;
  if (fs::is_symlink(own)) {
    reached = fs::status(path, ec);
    if (ec || !fs::exists(reached)) return path + " is a link to no file; it was left alone.";
    if (fs::is_regular_file(reached)) {
      const fs::path target = fs::canonical(path, ec);
      if (ec) return path + " is a link that cannot be followed; it was left alone.";
      path = target.string();
    }
  }
  if (!fs::is_regular_file(reached))
    return path + " is " + kindOf(reached.type()) + ", not a regular file; it was left alone.";
  if (isReadOnly(path)) return path + " is read-only; it was not replaced.";
  return {};
}

std::string outputNameFault(std::string& path, const std::vector<AnalysisFile>& analysisFiles) {
  const std::string given = path;
  for (const AnalysisFile& file : analysisFiles) {
    std::error_code ec;
    const bool same = fs::exists(file.path, ec) && fs::exists(given, ec)
                          ? fs::equivalent(given, file.path, ec)
                          : sameName(given) == sameName(file.path);
    if (same && !ec)
      return given + " is " + file.role + " of the analysis; writing there would replace it.";
  }
  return targetFault(path);
}

}  // namespace tabrix
