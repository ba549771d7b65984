// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineRun.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/AppContext.h"
#include "app/AtomicFile.h"
#include "app/KeptFile.h"
#include "app/OutputTarget.h"
#include "app/Translate.h"
#include "engine/EngineCommands.h"
#include "engine/EngineProgress.h"
#include "engine/PreRunCheck.h"

namespace tabrix {

namespace fs = std::filesystem;

std::string resultsPathOf(const std::string& reportPath) {
  return fs::path(reportPath).replace_extension(".json").string();
}

namespace {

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
  app.msgBox(translate("Engine",
                       "The path of the data file holds a line break, which the control file "
                       "cannot carry.\rPlease rename or move your file accordingly."),
             BoxStyle::Critical, "");
  return false;
}

// The report, the results file and the saved output may be replaced only where they are
// regular files that may be written: a read-only one, or a folder, FIFO or device of that
// name, is left alone and the run is not started.
bool runFilesWritable(AppContext& app) {
  for (std::string path :
       {app.st.vOutFileName, resultsPathOf(app.st.vOutFileName), app.st.vSavFileName}) {
    if (path.empty()) continue;
    if (const std::string fault = targetFault(path); !fault.empty()) {
      app.msgBox(fault + "\r" + translate("Engine", "The analysis was not run."),
                 BoxStyle::Critical, "");
      return false;
    }
  }
  return true;
}

void showReport(AppContext& app, const std::string& path) {
  std::FILE* report = std::fopen(path.c_str(), "rb");
  if (!report) {
    app.msgBox(fillIn(translate("Engine", "The report %1 cannot be read: %2."),
                      {path, std::strerror(errno)}),
               BoxStyle::Critical, "");
    return;
  }
  std::fclose(report);
  if (!app.host.windows.showTextFile(path, false)) {
    app.msgBox(translate("Engine", "WordPad Display Error"), BoxStyle::OkOnly, "");
  }
}

}  // namespace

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
  // The answer decides whether the earlier file goes; it goes only with the run's other
  // files, once they are written whole, so a run that fails keeps it.
  Answer answer = app.msgBox(
      fillIn(translate("Engine",
                       "%1 already exists.\rWould you like me to delete this file for you? "),
             {sav}),
      BoxStyle::YesNo | BoxStyle::Question | BoxStyle::DefaultButton2,
      translate("Engine", "File Exists Error"));
  return answer == Answer::Yes;
}

void stopRunningEngine(AppContext& app) {
  if (!app.run.running) return;
  app.run.stopped = true;
  app.host.processes.terminate(app.run.processId);
}

void cancelEngineRun(AppContext& app) {
  if (!app.run.running || app.run.stopped) return;
  app.run.cancelled = true;
  app.host.processes.terminate(app.run.processId);
}

namespace {

// Which file holds a name, and when it was last written: a file written whole under another
// name and then given this one differs even within the same clock tick.
struct FileStamp {
  std::uintmax_t device = 0, node = 0;
  fs::file_time_type written;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
  FileStamp stamp;
  std::error_code ec;
  stamp.written = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
#ifndef _WIN32
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  stamp.device = static_cast<std::uintmax_t>(info.st_dev);
  stamp.node = static_cast<std::uintmax_t>(info.st_ino);
#endif
  return stamp;
}

// A file of the run that the engine names itself (the results file, the saved output), as
// it was before the run: held, so that a run whose files are not all taken can put the
// earlier one back.
struct EarlierFile {
  explicit EarlierFile(std::string p) : path(std::move(p)), kept(path) {}
  std::string path;
  std::optional<FileStamp> before;
  KeptFile kept;

  void hold() {
    before = stampOf(path);
    if (before) (void)kept.keep();
  }
  bool replaced() const { return stampOf(path) != before; }
  // The earlier file under its name again; a new one removed where there was none or it
  // cannot be put back.
  void putBack() {
    if (replaced() && (!before || !kept.restore())) {
      std::error_code ignored;
      fs::remove(path, ignored);
    }
    kept.drop();
  }
};

// The engine's exit statuses: every file written whole; a file not written whole (the run's
// files were not named); the analysis refused, its report (the refusal) whole.
constexpr int kEngineDone = 0;
constexpr int kEngineNotWritten = 1;
constexpr int kEngineRefused = 2;

// True when the engine's error lines, or the folder, say that its disk is full.
bool diskFull(const EngineErrorOutput& errors, const std::string& folder) {
  if (errors.named("disk")) return true;
  std::error_code ec;
  const fs::space_info space = fs::space(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  return !ec && space.available < (64u << 10);
}

// One run: the engine's check, then the engine. It lives as long as a watch of one of its
// processes holds it, so the report's pending file goes with the last of them.
struct EngineJob {
  explicit EngineJob(AppContext& a) : app(a) {}
  AppContext& app;
  bool showReport = true;
  std::function<void(RunOutcome)> ended;
  EngineErrorOutput errors;
  StartRequest request;
  bool progressShown = false;
  // The run's files and arguments as they were when it started: the pages stay usable
  // while the engine works.
  std::string reportPath, savedPath, controlPath, folder;
  std::vector<std::string> components;
  // The report is written under no name (or a temporary one) beside the data and takes its
  // real name only when the engine has ended by itself: the previous report stays whole
  // until then, and a killed, stopped or cancelled engine leaves none of its output behind.
  std::unique_ptr<PendingFile> report;
  // The results file and the saved output as they were before the run: the files of a run
  // replace the earlier ones together, when the engine says it wrote them whole, or not at
  // all. An earlier saved output the user agreed to lose goes only then.
  std::unique_ptr<EarlierFile> earlierResults, earlierSaved;
  bool replaceSaved = false;

  void putBackEarlierFiles() {
    if (earlierResults) earlierResults->putBack();
    if (earlierSaved) earlierSaved->putBack();
  }
  void keepRunFiles(bool savedMayGo) {
    if (earlierResults) earlierResults->kept.drop();
    if (!earlierSaved) return;
    earlierSaved->kept.drop();
    if (savedMayGo && replaceSaved && earlierSaved->before && !earlierSaved->replaced()) {
      std::error_code ignored;
      fs::remove(earlierSaved->path, ignored);
    }
  }

  void closeProgress() {
    if (!progressShown) return;
    progressShown = false;
    app.host.windows.closeProgress();
  }
  RunOutcome finish(RunOutcome outcome) {
    closeProgress();
    if (report) report->discard();
    if (ended) std::exchange(ended, nullptr)(outcome);
    return outcome;
  }
};

using JobPtr = std::shared_ptr<EngineJob>;

void engineEnded(const JobPtr& job, ProcessStatus status);
void checkEnded(const JobPtr& job, ProcessStatus status);

// A step of the run taken from the event loop: a fault inside it is shown and put back as a
// command's would be, and the run then ends as failed (each step starts its next process
// last, so none is left running).
void step(const JobPtr& job, void (*body)(const JobPtr&, ProcessStatus), ProcessStatus status) {
  const Outcome outcome = job->app.command(
      translate("Engine", "The engine's run could not be finished."), [&] { body(job, status); });
  if (outcome.isFailed()) job->finish(RunOutcome::EngineFailed);
}

// Starts one process of the run; its end goes to onEnd once the run's state is idle again.
// False (the box shown) when it could not be started.
bool startProcess(const JobPtr& job, void (*onEnd)(const JobPtr&, ProcessStatus)) {
  AppContext& app = job->app;
  job->errors = EngineErrorOutput();
  ProcessWatch watch;
  watch.errorLine = [job](const std::string& line) {
    if (std::optional<EngineProgress> p = job->errors.add(line)) {
      if (job->progressShown) job->app.host.windows.setProgress(p->fraction, p->stage);
    }
  };
  watch.finished = [job, onEnd](ProcessStatus status) {
    AppContext& a = job->app;
    a.run.running = false;
    a.run.processId = 0;
    setRunButtons(a, true);
    step(job, onEnd, status);
  };
  // No busy pointer: the window stays usable and the progress window tells the stage.
  const StartResult started = app.host.processes.start(job->request, std::move(watch));
  if (!started.started) {
    job->closeProgress();
    app.msgBox(fillIn(translate("Engine",
                                "The statistics engine could not be started.\rIt was "
                                "looked for at %1"),
                      {job->request.program}) +
                   (started.error.empty() ? std::string() : "\r(" + started.error + ")"),
               BoxStyle::Critical, "");
    return false;
  }
  app.run.running = true;
  app.run.processId = started.id;
  setRunButtons(app, false);
  return true;
}

void sayCancelled(const JobPtr& job) {
  job->closeProgress();
  job->app.msgBox(translate("Engine", "The analysis was cancelled."), BoxStyle::Information, "");
  job->finish(RunOutcome::Cancelled);
}

void checkEnded(const JobPtr& job, ProcessStatus status) {
  AppContext& app = job->app;
  // Stopped because the window closed: no box and no report window after the close.
  if (app.run.stopped) {
    job->finish(RunOutcome::EngineFailed);
    return;
  }
  if (app.run.cancelled) {
    sayCancelled(job);
    return;
  }
  if (status.state != ProcessState::Exited || status.code != 0) job->closeProgress();
  switch (engineCheckEnded(app, status, job->errors)) {
    case EngineCheck::Accepted:
      break;
    case EngineCheck::Refused:
      job->finish(RunOutcome::Refused);
      return;
    case EngineCheck::Failed:
      job->finish(RunOutcome::EngineFailed);
      return;
  }

  // A report name that links to a regular file is written through, the link kept.
  std::string reportTarget = job->reportPath;
  (void)targetFault(reportTarget);
  job->report = std::make_unique<PendingFile>(reportTarget);
  std::string why;
  if (!job->report->open(&why)) {
    job->closeProgress();
    app.msgBox(
        fillIn(translate("Engine", "The report %1 cannot be written: %2."), {job->reportPath, why}),
        BoxStyle::Critical, "");
    job->finish(RunOutcome::Refused);
    return;
  }
  const std::string results = resultsPathOf(job->reportPath);
  job->earlierResults = std::make_unique<EarlierFile>(results);
  job->earlierResults->hold();
  if (!job->savedPath.empty()) {
    job->earlierSaved = std::make_unique<EarlierFile>(job->savedPath);
    job->earlierSaved->hold();
  }
  StartRequest& request = job->request;
  request = StartRequest();
  request.program = enginePath(app);
  request.arguments = job->components;
  // The run's figures as JSON beside the report (NAME.json beside NAME.out), for the charts.
  request.arguments.push_back("--json");
  request.arguments.push_back(results);
  request.workingFolder = job->folder;
  request.stdinFile = job->controlPath;
  request.stdoutFile = job->report->writePath();
  request.hidden = true;  // its standard error is read as it comes: progress and errors
  if (!startProcess(job, engineEnded)) job->finish(RunOutcome::EngineFailed);
}

void engineEnded(const JobPtr& job, ProcessStatus status) {
  AppContext& app = job->app;
  job->closeProgress();
  if (app.run.stopped) {
    job->putBackEarlierFiles();
    job->finish(RunOutcome::EngineFailed);
    return;
  }
  // Killed by a signal: what it wrote is a fragment; the previous report stays.
  const bool endedByItself = status.state == ProcessState::Exited;
  // A Cancel that came after the engine had ended by itself is too late to stop anything:
  // its files are whole and the run counts as any other.
  if (app.run.cancelled && !endedByItself) {
    job->report->discard();
    job->putBackEarlierFiles();
    sayCancelled(job);
    return;
  }
  // The run's files are taken only when the engine says they are whole; otherwise the
  // report is dropped and every earlier file stays.
  const bool whole = endedByItself && (status.code == kEngineDone || status.code == kEngineRefused);
  std::string why;
  if (whole && !job->report->commit(&why)) {
    job->putBackEarlierFiles();
    app.msgBox(fillIn(translate("Engine", "The report %1 could not be written: %2."),
                      {job->reportPath, why}),
               BoxStyle::Critical, "");
    job->finish(RunOutcome::EngineFailed);
    return;
  }
  job->report->discard();
  const std::string tail = lastLines(job->errors.text(), 5);
  const std::string tailLines = tail.empty() ? std::string() : "\r" + tail;
  if (!whole) {
    job->putBackEarlierFiles();
    if (endedByItself && status.code == kEngineNotWritten && diskFull(job->errors, job->folder)) {
      app.msgBox(translate("Engine",
                           "The disk is full: the report, the results file and the saved "
                           "output of the run could not be written whole.\rThe earlier files "
                           "were kept as they were.") +
                     tailLines,
                 BoxStyle::Critical, "");
    } else {
      const std::string said =
          endedByItself
              ? fillIn(translate("Engine",
                                 "The statistics engine reported a failure: it ended with status "
                                 "%1. Its report was discarded, and the earlier files were kept."),
                       {std::to_string(status.code)})
              : translate("Engine",
                          "The statistics engine reported a failure: it stopped "
                          "abnormally, and its report was discarded.");
      app.msgBox(said + tailLines, BoxStyle::Critical, "");
    }
    job->finish(RunOutcome::EngineFailed);
    return;
  }
  job->keepRunFiles(status.code == kEngineDone);
  RunOutcome outcome = RunOutcome::Done;
  if (status.code != kEngineDone) {
    app.msgBox(
        fillIn(translate("Engine",
                         "The statistics engine reported a failure: it ended with status %1."),
               {std::to_string(status.code)}) +
            tailLines,
        BoxStyle::Critical, "");
    outcome = RunOutcome::EngineFailed;
  }
  if (job->showReport) showReport(app, job->reportPath);
  job->finish(outcome);
}

}  // namespace

RunOutcome runCommand(AppContext& app, bool showReportWindow,
                      std::function<void(RunOutcome)> ended) {
  auto job = std::make_shared<EngineJob>(app);
  job->showReport = showReportWindow;
  job->ended = std::move(ended);
  if (app.run.running) return job->finish(RunOutcome::Refused);
  if (!dataPathFitsControlFile(app)) return job->finish(RunOutcome::Refused);
  if (!preRunCheck(app)) return job->finish(RunOutcome::Refused);
  if (!deleteIfExists(app)) {
    app.msgBox(fillIn(translate("Engine", "You will have to delete %1 in order to continue."),
                      {app.st.vSavFileName}),
               BoxStyle::OkOnly, "");
    return job->finish(RunOutcome::Refused);
  }
  job->replaceSaved = fileExists(app.st.vSavFileName);
  if (!runFilesWritable(app)) return job->finish(RunOutcome::Refused);
  if (writeRunFile(app) != RunFileOutcome::Written) return job->finish(RunOutcome::Refused);

  job->reportPath = app.st.vOutFileName;
  job->savedPath = app.st.vSavFileName;
  job->controlPath = app.st.vRunFileName;
  job->folder = folderOf(app.st.vDataFileName);
  job->components = componentArguments(runParameters(app.st, app.frmMain));

  // The engine's check of the control file is the last gate; the run goes on from its end.
  app.run.stopped = false;
  app.run.cancelled = false;
  try {
    job->progressShown = true;
    app.host.windows.showProgress([&app] { cancelEngineRun(app); });
    job->request = engineCheckRequest(app);
    if (!startProcess(job, checkEnded)) return job->finish(RunOutcome::EngineFailed);
  } catch (...) {
    job->finish(RunOutcome::EngineFailed);
    throw;
  }
  return RunOutcome::Started;
}

void runFileCommand(AppContext& app, bool showEditor) {
  if (app.run.running) return;
  if (!dataPathFitsControlFile(app)) return;
  if (!preRunCheck(app)) return;
  if (writeRunFile(app) != RunFileOutcome::Written) return;
  if (showEditor && !app.host.windows.showTextFile(app.st.vRunFileName, true)) {
    app.msgBox(fillIn(translate("Engine", "The control file %1 could not be opened."),
                      {app.st.vRunFileName}),
               BoxStyle::Critical, "");
  }
}

void attachEngineCommands(AppContext& app) {
  // The outcomes were shown in their boxes; the run goes on from the event loop.
  app.frmMain.btnRun.onClick([&app] {
    (void)app.command(translate("Engine", "The engine could not be run."),
                      [&app] { (void)runCommand(app); });
  });
  app.frmMain.btnRunFile.onClick([&app] {
    (void)app.command(translate("Engine", "The control file could not be made."),
                      [&app] { runFileCommand(app); });
  });
}

}  // namespace tabrix
