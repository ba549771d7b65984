#include "engine.hpp"

#include "analysis.hpp"
#include "control.hpp"
#include "datafile.hpp"
#include "report.hpp"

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

}  // namespace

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
    c = readControl(controlIn);
    raw = readDataFile(inFolder(options.folder, c.dataPath), c.dataPath, c.stimuli, c.observers);
  } catch (const InputError& e) {
    err << "scorva: " << e.what() << '\n';
    report << "scorva: the analysis was not run.\n"
           << "Error: " << e.what() << '\n';
    report.flush();
    return 2;
  }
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
