#include "engine.hpp"

#include "analysis.hpp"
#include "control.hpp"
#include "datafile.hpp"
#include "report.hpp"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace scorva {

namespace {

std::string inFolder(const std::string& folder, const std::string& path) {
  if (folder.empty() || std::filesystem::path(path).is_absolute()) return path;
  return (std::filesystem::path(folder) / path).string();
}

// The saved-output file must not replace the ratings or the control file it came from:
// the names are compared by the files they reach (device and inode), not by their text.
void checkSavedName(const Control& c, const RunOptions& options) {
  if (c.savedName.empty()) return;
  struct stat target {};
  if (::stat(inFolder(options.folder, c.savedName).c_str(), &target) != 0) return;
  auto same = [&target](const struct stat& other) {
    return target.st_dev == other.st_dev && target.st_ino == other.st_ino;
  };
  struct stat data {};
  if (::stat(inFolder(options.folder, c.dataPath).c_str(), &data) == 0 && same(data))
    throw InputError(kControlFileName, c.savedNameLine,
                     "expected a saved-output file name other than the data file (" + c.dataPath +
                         "); writing " + c.savedName + " would replace the ratings");
  struct stat control {};
  if (options.controlFd >= 0 && ::fstat(options.controlFd, &control) == 0 && same(control))
    throw InputError(kControlFileName, c.savedNameLine,
                     "expected a saved-output file name other than the control file itself; "
                     "writing " +
                         c.savedName + " would replace it");
}

}  // namespace

std::string parseArguments(int argc, const char* const* argv, RunOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) return "the argument " + a + " needs a value (an empty one for none)";
      into = argv[++i];
      return std::string();
    };
    std::string failure;
    if (a == "--check")
      options.checkOnly = true;
    else if (a == "--components")
      failure = value(options.components);
    else if (a == "--min-eigenvalue")
      failure = value(options.minEigenvalue);
    else
      failure = "unknown argument " + a;
    if (!failure.empty()) return failure;
  }
  return {};
}

std::string writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& write) {
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  std::string failure;
  {
    std::ofstream out;
    std::vector<char> buffer(1 << 20);
    out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.open(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + temp + " (" + std::strerror(errno) + ")";
    write(out);
    out.flush();
    if (!out) failure = "cannot write " + temp;
    out.close();
    if (!failure.empty() || out.fail()) {
      std::remove(temp.c_str());
      return failure.empty() ? "cannot close " + temp : failure;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    std::remove(temp.c_str());
    return "cannot rename " + temp + " to " + path + " (" + std::strerror(saved) + ")";
  }
  return {};
}

int run(std::istream& controlIn, std::ostream& report, std::ostream& err,
        const RunOptions& options) {
  Control c;
  RawData raw;
  try {
    ComponentArguments args;
    if (options.components) args.components = componentsArgument(*options.components);
    if (options.minEigenvalue) args.minEigenvalue = minEigenvalueArgument(*options.minEigenvalue);
    c = readControl(controlIn, args);
    raw = readDataFile(inFolder(options.folder, c.dataPath), c.dataPath, c.stimuli, c.observers,
                       !options.checkOnly);
    checkSavedName(c, options);
  } catch (const InputError& e) {
    err << "scorva: " << e.what() << '\n';
    if (options.checkOnly) return 2;
    report << "scorva: the analysis was not run.\n"
           << "Error: " << e.what() << '\n';
    report.flush();
    return 2;
  }
  if (options.checkOnly) return 0;
  const Analysis a = analyse(raw, c);
  writeReport(report, c, a);
  int status = 0;
  bool anySaved = false;
  for (int d = 1; d <= 19; ++d) anySaved = anySaved || c.saved(d);
  if (!c.savedName.empty() && !anySaved) {
    report << "\n"
           << std::string(80, '=') << "\n"
           << "Note: the control file names the saved-output file " << c.savedName
           << ", but no display is marked for saving; it was not written.\n";
  } else if (!c.savedName.empty()) {
    const std::string target = inFolder(options.folder, c.savedName);
    std::string failure =
        writeFileAtomically(target, [&](std::ostream& out) { writeSavedOutput(out, c, a); });
    report << "\n" << std::string(80, '=') << "\n";
    if (failure.empty()) {
      report << "Saved-output file: " << c.savedName << " (displays";
      for (int d = 1; d <= 19; ++d)
        if (c.saved(d)) report << ' ' << d;
      report << ")\n";
    } else {
      report << "Error: the saved-output file " << c.savedName << " was not written: " << failure
             << '\n';
      err << "scorva: the saved-output file " << c.savedName << " was not written: " << failure
          << '\n';
      status = 1;
    }
  }
  report.flush();
  if (!report) {
    // A report lost to a full disk must not look like a finished analysis.
    err << "scorva: the report could not be written (the disk may be full)\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace scorva
