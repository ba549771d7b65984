// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OutputTarget.h"
#include "app/Translate.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace tabrix {

namespace fs = std::filesystem;

namespace {

// The sentence refusing a name that holds something other than a regular file.
std::string notRegular(const std::string& path, fs::file_type type) {
  // Each kind of non-regular file gets its own sentence; any other type gets the generic one.
  switch (type) {
    case fs::file_type::directory:
      return fillIn(translate("Files", "%1 is a folder, not a regular file; it was left alone."),
                    {path});
    case fs::file_type::fifo:
      return fillIn(translate("Files", "%1 is a FIFO, not a regular file; it was left alone."),
                    {path});
    case fs::file_type::character:
      return fillIn(
          translate("Files", "%1 is a character device, not a regular file; it was left alone."),
          {path});
    case fs::file_type::block:
      return fillIn(
          translate("Files", "%1 is a block device, not a regular file; it was left alone."),
          {path});
    case fs::file_type::socket:
      return fillIn(translate("Files", "%1 is a socket, not a regular file; it was left alone."),
                    {path});
    default:
      return fillIn(
          translate("Files", "%1 is not a regular file, not a regular file; it was left alone."),
          {path});
  }
}

// The name as one path, for comparing names of files that are not there yet.
fs::path sameName(const std::string& path) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists and normalizes the rest, so a file
  // not yet made still matches the same name written another way (dir/../out.html and out.html).
  // On an error, only the lexical normal form is used.
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::path(path).lexically_normal() : p;
}

}  // namespace

std::vector<AnalysisFile> analysisFilesOf(const std::string& reportPath,
                                          const std::string& dataPath) {
  std::vector<AnalysisFile> files;
  // The data file comes first and only when given; with no report path, the list holds that file
  // alone or nothing.
  if (!dataPath.empty())
    files.push_back(
        {dataPath,
         TABRIX_TRANSLATE_NOOP(
             "Files", "%1 is the data file of the analysis; writing there would replace it.")});
  if (reportPath.empty()) return files;
  const fs::path report(reportPath);
  // Each file beside the report is the report path with its extension swapped (run/a.html gives
  // run/a.json); a report with no extension gets one added.
  const auto beside = [&report](const char* extension) {
    return fs::path(report).replace_extension(extension).string();
  };
  files.push_back(
      {reportPath,
       TABRIX_TRANSLATE_NOOP("Files",
                             "%1 is the report of the analysis; writing there would replace it.")});
  files.push_back(
      {beside(".json"),
       TABRIX_TRANSLATE_NOOP(
           "Files", "%1 is the results file of the analysis; writing there would replace it.")});
  files.push_back(
      {beside(".sav"),
       TABRIX_TRANSLATE_NOOP(
           "Files",
           "%1 is the saved-output file of the analysis; writing there would replace it.")});
  files.push_back(
      {beside(".run"),
       TABRIX_TRANSLATE_NOOP(
           "Files", "%1 is the control file of the analysis; writing there would replace it.")});
  files.push_back(
      {beside(".dat"),
       TABRIX_TRANSLATE_NOOP(
           "Files",
           "%1 is the engine data file of the analysis; writing there would replace it.")});
  files.push_back(
      {beside(".tbx"),
       TABRIX_TRANSLATE_NOOP(
           "Files", "%1 is the parameter file of the analysis; writing there would replace it.")});
  return files;
}

bool isReadOnly(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A missing name, a status error or anything other than a regular file is not called read-only
  // here; targetFault deals with those itself.
  if (ec || !fs::is_regular_file(status)) return false;
  constexpr fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // No write bit for owner, group or others settles it; otherwise access() asks whether this
  // process may write, and only a permission refusal or a read-only file system counts.
  if ((status.permissions() & kWrite) == fs::perms::none) return true;
#if __has_include(<unistd.h>)
  if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) return true;
#endif
  return false;
}

std::string targetFault(std::string& path) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  // symlink_status looks at the name itself rather than at what a link reaches; a name that does
  // not exist is a new file with no fault.
  if (ec || !fs::exists(own)) return {};  // a new file
  fs::file_status reached = own;
  if (fs::is_symlink(own)) {
    reached = fs::status(path, ec);
    if (ec || !fs::exists(reached))
      return fillIn(translate("Files", "%1 is a link to no file; it was left alone."), {path});
    if (fs::is_regular_file(reached)) {
      const fs::path target = fs::canonical(path, ec);
      if (ec) {
        return fillIn(
            translate("Files", "%1 is a link that cannot be followed; it was left alone."), {path});
      }
      // For a link to a regular file, path becomes its canonical target, so the caller writes
      // through the link and leaves the link in place.
      path = target.string();
    }
  }
  // For a followed link, path now names the target, so the sentence and the read-only check refer
  // to the target.
  if (!fs::is_regular_file(reached)) return notRegular(path, reached.type());
  if (isReadOnly(path)) {
    return fillIn(translate("Files", "%1 is read-only; it was not replaced."), {path});
  }
  return {};
}

std::string outputNameFault(std::string& path, const std::vector<AnalysisFile>& analysisFiles) {
  const std::string given = path;
  for (const AnalysisFile& file : analysisFiles) {
    std::error_code ec;
    // When both names exist, they are compared by the file they reach; otherwise they are compared
    // by their normalized names.
    const bool same = fs::exists(file.path, ec) && fs::exists(given, ec)
                          ? fs::equivalent(given, file.path, ec)
                          : sameName(given) == sameName(file.path);
    // A comparison error counts as not the same. The refusal names the path as given, before
    // targetFault can swap in a link's target.
    if (same && !ec) return fillIn(translateMarked("Files", file.refusal), {given});
  }
  // The general target check runs only when no analysis file matches, and it may rewrite path.
  return targetFault(path);
}

}  // namespace tabrix
