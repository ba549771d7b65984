#include "engine/EngineRun.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/MainLogic.h"
#include "engine/EngineCommands.h"
#include "engine/PreRunCheck.h"

namespace tabrix {

namespace fs = std::filesystem;

namespace {

constexpr int kStillActive = 259;

// Only the last few lines of the engine's error output go into a box.
std::string lastLines(const std::string& text, int count) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  std::size_t pos = end;
  for (int n = 0; n < count && pos > 0; ++n) {
    pos = text.rfind('\n', pos - 1);
    if (pos == std::string::npos) {
      pos = 0;
      break;
    }
  }
  std::string tail = text.substr(pos == 0 ? 0 : pos + 1, end - (pos == 0 ? 0 : pos + 1));
  if (tail.size() > 2000) tail = "..." + tail.substr(tail.size() - 2000);
  return tail;
}

std::string errorLogPath() {
  std::error_code ec;
  fs::path dir = fs::temp_directory_path(ec);
  if (ec) return {};
  std::random_device rd;
  return (dir / ("tabrix-engine-" + std::to_string(rd()) + ".err")).string();
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void setRunButtons(MainLogic& app, bool on) {
  app.f("btnRun").setEnabled(on);
  app.f("btnRunFile").setEnabled(on);
}

// The control file is read line by line, so it cannot name a data file whose path holds a
// line break (a folder name may): such a run is refused before anything is written.
bool dataPathFitsControlFile(MainLogic& app) {
  const std::string& path = app.st.vDataFileName;
  if (path.find_first_of("\r\n") == std::string::npos) return true;
  app.msgBox(
      "The path of the data file holds a line break, which the control file cannot "
      "carry.\rPlease rename or move your file accordingly.",
      kCritical, "");
  return false;
}

void showReport(MainLogic& app) {
  std::string why;
  std::string bytes;
  if (!readWholeFile(app.st.vOutFileName, bytes, &why)) {
    app.msgBox("The report " + app.st.vOutFileName + " cannot be read: " + why + ".", kCritical,
               "");
    return;
  }
  if (!app.host.windows.showTextFile(app.st.vOutFileName, false)) {
    app.msgBox("WordPad Display Error", kOkOnly, "");
  }
}

}  // namespace

std::string enginePath(MainLogic& app) {
#ifdef _WIN32
  return app.programFolder() + "scorva.exe";
#else
  return app.programFolder() + "scorva";
#endif
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool DeleteIfExists(MainLogic& app) {
  const std::string& sav = app.st.vSavFileName;
  if (!FileExists(sav)) return true;
  int answer = app.msgBox(sav + " already exists.\rWould you like me to delete this file for you? ",
                          292, "File Exists Error");
  if (answer != kAnswerYes) return false;
  std::error_code ec;
  if (!fs::remove(sav, ec) || ec) {
    app.msgBox("The file " + sav + " could not be deleted: " +
                   (ec ? ec.message() : std::string("it is gone or locked")) + ".",
               kCritical, "");
    return false;
  }
  return true;
}

int WaitOnProgram(MainLogic& app, std::int64_t id) {
  Processes& p = app.host.processes;
  int code = 0;
  do {
    code = p.exitCode(id);
    p.pumpEvents();
    if (code != kStillActive) break;
    p.sleepMs(100);
  } while (true);
  return code;
}

void stopRunningEngine(MainLogic& app) {
  if (!app.run.running) return;
  app.run.stopped = true;
  app.host.processes.terminate(app.run.processId);
}

RunOutcome RunCommand(MainLogic& app, bool showReportWindow) {
  if (app.run.running) return RunOutcome::Refused;
  if (!dataPathFitsControlFile(app)) return RunOutcome::Refused;
  if (!PreRunCheck(app)) return RunOutcome::Refused;
  if (!DeleteIfExists(app)) {
    app.msgBox("You will have to delete " + app.st.vSavFileName + " in order to continue.", kOkOnly,
               "");
    return RunOutcome::Refused;
  }
  if (WriteRunFile(app) != RunFileOutcome::Written) return RunOutcome::Refused;
  switch (EngineAcceptsControlFile(app)) {
    case EngineCheck::Accepted:
      break;
    case EngineCheck::Refused:
      return RunOutcome::Refused;
    case EngineCheck::Failed:
      return RunOutcome::EngineFailed;
  }

  const std::string engine = enginePath(app);
  StartRequest request;
  request.program = engine;
  request.arguments = componentArguments(app.st, app.frmMain);
  request.workingFolder = folderOf(app.st.vDataFileName);
  request.stdinFile = app.st.vRunFileName;
  request.stdoutFile = app.st.vOutFileName;
  request.stderrFile = errorLogPath();
  request.hidden = true;

  app.host.windows.setBusy(true);
  StartResult started = app.host.processes.start(request);
  if (!started.started) {
    app.host.windows.setBusy(false);
    std::error_code ignored;
    if (!request.stderrFile.empty()) fs::remove(request.stderrFile, ignored);
    app.msgBox("The statistics engine could not be started.\rIt was looked for at " + engine +
                   (started.error.empty() ? std::string() : "\r(" + started.error + ")"),
               kCritical, "");
    return RunOutcome::EngineFailed;
  }
  app.run.running = true;
  app.run.stopped = false;
  app.run.processId = started.id;
  setRunButtons(app, false);
  int code = WaitOnProgram(app, started.id);
  app.run.running = false;
  setRunButtons(app, true);
  app.host.windows.setBusy(false);

  std::string errors;
  if (!request.stderrFile.empty()) {
    readWholeFile(request.stderrFile, errors);  // a missing log simply means no output
    std::error_code ignored;
    fs::remove(request.stderrFile, ignored);
  }
  // Stopped because the window closed: no box and no report window after the close.
  if (app.run.stopped) return RunOutcome::EngineFailed;
  RunOutcome outcome = RunOutcome::Done;
  if (code != 0) {
    std::string status = code < 0 ? std::string("it stopped abnormally")
                                  : "it ended with status " + std::to_string(code);
    std::string tail = lastLines(errors, 5);
    app.msgBox("The statistics engine reported a failure: " + status + "." +
                   (tail.empty() ? std::string() : "\r" + tail),
               kCritical, "");
    outcome = RunOutcome::EngineFailed;
  }
  if (showReportWindow) showReport(app);
  return outcome;
}

void RunFileCommand(MainLogic& app, bool showEditor) {
  if (app.run.running) return;
  if (!dataPathFitsControlFile(app)) return;
  if (!PreRunCheck(app)) return;
  if (WriteRunFile(app) != RunFileOutcome::Written) return;
  if (showEditor && !app.host.windows.showTextFile(app.st.vRunFileName, true)) {
    app.msgBox("The control file " + app.st.vRunFileName + " could not be opened.", kCritical, "");
  }
}

void attachEngineCommands(MainLogic& app) {
  app.f("btnRun").onClick([&app] { RunCommand(app); });
  app.f("btnRunFile").onClick([&app] { RunFileCommand(app); });
}

}  // namespace tabrix
