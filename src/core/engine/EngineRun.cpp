#include "engine/EngineRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/AppContext.h"
#include "app/AtomicFile.h"
#include "engine/EngineCommands.h"
#include "engine/PreRunCheck.h"

namespace tabrix {

namespace fs = std::filesystem;

namespace {

// The engine's standard error without its progress lines ("progress FRACTION STAGE").
std::string withoutProgress(const std::string& text) {
  std::string kept;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.compare(pos, 9, "progress ") != 0) kept.append(text, pos, end - pos);
    pos = end;
  }
  return kept;
}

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

// The engine's error output goes to a file of its own in the temporary folder, read back
// after the run and never named (so it cannot outlive us).
std::string errorLogTarget() {
  std::error_code ec;
  fs::path dir = fs::temp_directory_path(ec);
  if (ec) return {};
  return (dir / "tabrix-engine.err").string();
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void setRunButtons(AppContext& app, bool on) {
  app.frmMain.btnRun.setEnabled(on);
  app.frmMain.btnRunFile.setEnabled(on);
}

// The control file is read line by line, so it cannot name a data file whose path holds a
// line break (a folder name may): such a run is refused before anything is written.
bool dataPathFitsControlFile(AppContext& app) {
  const std::string& path = app.st.vDataFileName;
  if (path.find_first_of("\r\n") == std::string::npos) return true;
  app.msgBox(
      "The path of the data file holds a line break, which the control file cannot "
      "carry.\rPlease rename or move your file accordingly.",
      BoxStyle::Critical, "");
  return false;
}

void showReport(AppContext& app) {
  std::FILE* report = std::fopen(app.st.vOutFileName.c_str(), "rb");
  if (!report) {
    app.msgBox(
        "The report " + app.st.vOutFileName + " cannot be read: " + std::strerror(errno) + ".",
        BoxStyle::Critical, "");
    return;
  }
  std::fclose(report);
  if (!app.host.windows.showTextFile(app.st.vOutFileName, false)) {
    app.msgBox("WordPad Display Error", BoxStyle::OkOnly, "");
  }
}

}  // namespace

std::string resultsPathOf(const std::string& reportPath) {
  return fs::path(reportPath).replace_extension(".json").string();
}

std::string enginePath(AppContext& app) {
#ifdef _WIN32
  return app.programFolder() + "scorva.exe";
#else
  return app.programFolder() + "scorva";
#endif
}

bool fileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool deleteIfExists(AppContext& app) {
  const std::string& sav = app.st.vSavFileName;
  if (!fileExists(sav)) return true;
  Answer answer = app.msgBox(
      sav + " already exists.\rWould you like me to delete this file for you? ",
      BoxStyle::YesNo | BoxStyle::Question | BoxStyle::DefaultButton2, "File Exists Error");
  if (answer != Answer::Yes) return false;
  std::error_code ec;
  if (!fs::remove(sav, ec) || ec) {
    app.msgBox("The file " + sav + " could not be deleted: " +
                   (ec ? ec.message() : std::string("it is gone or locked")) + ".",
               BoxStyle::Critical, "");
    return false;
  }
  return true;
}

int waitOnProgram(AppContext& app, std::int64_t id) {
  Processes& p = app.host.processes;
  ProcessStatus status;
  do {
    status = p.status(id);
    p.pumpEvents();
    if (status.state != ProcessState::Running) break;
    p.sleepMs(100);
  } while (true);
  return status.code;
}

void stopRunningEngine(AppContext& app) {
  if (!app.run.running) return;
  app.run.stopped = true;
  app.host.processes.terminate(app.run.processId);
}

RunOutcome runCommand(AppContext& app, bool showReportWindow) {
  if (app.run.running) return RunOutcome::Refused;
  if (!dataPathFitsControlFile(app)) return RunOutcome::Refused;
  if (!preRunCheck(app)) return RunOutcome::Refused;
  if (!deleteIfExists(app)) {
    app.msgBox("You will have to delete " + app.st.vSavFileName + " in order to continue.",
               BoxStyle::OkOnly, "");
    return RunOutcome::Refused;
  }
  if (writeRunFile(app) != RunFileOutcome::Written) return RunOutcome::Refused;
  switch (engineAcceptsControlFile(app)) {
    case EngineCheck::Accepted:
      break;
    case EngineCheck::Refused:
      return RunOutcome::Refused;
    case EngineCheck::Failed:
      return RunOutcome::EngineFailed;
  }

  const std::string engine = enginePath(app);
  // The report is written under a temporary name beside the data and takes its real name
  // only when the engine has ended by itself: the previous report stays whole until then,
  // and a killed or stopped engine leaves none of its output behind.
  PendingFile report(app.st.vOutFileName);
  PendingFile errorLog(errorLogTarget());
  std::string why;
  if (!report.open(&why)) {
    app.msgBox("The report " + app.st.vOutFileName + " cannot be written: " + why + ".",
               BoxStyle::Critical, "");
    return RunOutcome::Refused;
  }
  StartRequest request;
  request.program = engine;
  request.arguments = componentArguments(app.st, app.frmMain);
  // The run's figures as JSON beside the report (NAME.json beside NAME.out), for the charts.
  request.arguments.push_back("--json");
  request.arguments.push_back(resultsPathOf(app.st.vOutFileName));
  request.workingFolder = folderOf(app.st.vDataFileName);
  request.stdinFile = app.st.vRunFileName;
  request.stdoutFile = report.writePath();
  if (errorLog.open(nullptr)) request.stderrFile = errorLog.writePath();
  request.hidden = true;

  app.host.windows.setBusy(true);
  StartResult started = app.host.processes.start(request);
  if (!started.started) {
    app.host.windows.setBusy(false);
    app.msgBox("The statistics engine could not be started.\rIt was looked for at " + engine +
                   (started.error.empty() ? std::string() : "\r(" + started.error + ")"),
               BoxStyle::Critical, "");
    return RunOutcome::EngineFailed;
  }
  app.run.running = true;
  app.run.stopped = false;
  app.run.processId = started.id;
  setRunButtons(app, false);
  int code = waitOnProgram(app, started.id);
  app.run.running = false;
  setRunButtons(app, true);
  app.host.windows.setBusy(false);

  std::string errors;
  if (!request.stderrFile.empty()) {
    readWholeFile(request.stderrFile, errors);  // a missing log simply means no output
  }
  errorLog.discard();
  // Stopped because the window closed: no box and no report window after the close.
  if (app.run.stopped) return RunOutcome::EngineFailed;
  // Killed by a signal: what it wrote is a fragment; the previous report stays.
  const bool ended = code >= 0;
  if (ended && !report.commit(&why)) {
    app.msgBox("The report " + app.st.vOutFileName + " could not be written: " + why + ".",
               BoxStyle::Critical, "");
    return RunOutcome::EngineFailed;
  }
  report.discard();
  RunOutcome outcome = RunOutcome::Done;
  if (code != 0) {
    std::string status = !ended ? std::string("it stopped abnormally, and its report was discarded")
                                : "it ended with status " + std::to_string(code);
    std::string tail = lastLines(withoutProgress(errors), 5);
    app.msgBox("The statistics engine reported a failure: " + status + "." +
                   (tail.empty() ? std::string() : "\r" + tail),
               BoxStyle::Critical, "");
    outcome = RunOutcome::EngineFailed;
  }
  if (showReportWindow && ended) showReport(app);
  return outcome;
}

void runFileCommand(AppContext& app, bool showEditor) {
  if (app.run.running) return;
  if (!dataPathFitsControlFile(app)) return;
  if (!preRunCheck(app)) return;
  if (writeRunFile(app) != RunFileOutcome::Written) return;
  if (showEditor && !app.host.windows.showTextFile(app.st.vRunFileName, true)) {
    app.msgBox("The control file " + app.st.vRunFileName + " could not be opened.",
               BoxStyle::Critical, "");
  }
}

void attachEngineCommands(AppContext& app) {
  // The outcomes were shown in their boxes.
  app.frmMain.btnRun.onClick([&app] {
    (void)app.command("The engine could not be run.", [&app] { (void)runCommand(app); });
  });
  app.frmMain.btnRunFile.onClick([&app] {
    (void)app.command("The control file could not be made.", [&app] { runFileCommand(app); });
  });
}

}  // namespace tabrix
