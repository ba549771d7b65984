// SPDX-License-Identifier: GPL-3.0-or-later
// tabrix-batch: the wizard's road without a window, for scripts and end-to-end tests.
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "app/OutputTarget.h"
#include "batch/ConsoleHost.h"
#include "data/DataPage.h"
#include "data/formats/FormatRegistry.h"
#include "engine/EngineCommands.h"
#include "paramfile/FileCommands.h"
#include "params/ParamRules.h"
#include "report/HtmlReport.h"
#include "report/Results.h"
#include "root/MainLogic.h"
#include "tabrix_version.h"
#include "wizard/Wizard.h"

namespace {

using namespace tabrix;

const char* const kHelp =
    "Usage: tabrix-batch --missing TEXT [OPTION]... DATAFILE\n"
    "Walks the wizard without a window: opens DATAFILE (a .txt, .csv, .xlsx or .ods file)\n"
    "with TEXT as the missing-value code, moves Forward (writing the engine data file),\n"
    "moves on to the Summary page (writing the default parameter file), prints the\n"
    "summary on standard output and writes the control file. All files land beside\n"
    "DATAFILE. Every message goes to standard error as one line; questions are answered\n"
    "No unless --yes is given.\n"
    "\n"
    "Options:\n"
    "  --missing TEXT  the value that marks a missing rating in DATAFILE (required)\n"
    "  --sheet NAME    read the sheet NAME of a workbook instead of the one it was saved\n"
    "                  showing (or its first visible sheet)\n"
    "  --transpose     swap observers and stimuli after reading\n"
    "  --example       fill in the built-in example parameters\n"
    "  --params FILE   open the parameter file FILE after leaving the Data page\n"
    "  --yes           answer Yes to every question\n"
    "  --run           run the engine after writing the control file\n"
    "  --html FILE     with --run, also write the report (its results as tables and\n"
    "                  charts, and its text) as one self-contained HTML file\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 refused (a validation message, a question answered No, an\n"
    "empty threshold, a data or parameter file that is not one); 2 usage error, or a file\n"
    "that cannot be read or written; 3 the engine missing or failed.\n";

enum Exit { kDone = 0, kRefused = 1, kUsageOrInput = 2, kEngineFailed = 3 };

struct Options {
  std::string missing;
  bool haveMissing = false;
  std::optional<std::string> sheet;
  bool transpose = false;
  bool example = false;
  std::optional<std::string> params;
  bool yes = false;
  bool run = false;
  std::optional<std::string> html;
  std::string dataFile;
  bool help = false;
  bool version = false;
};

void err(const std::string& text) {
  std::string line = "tabrix-batch: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Nothing when the command line is not understood (the reason is on standard error).
std::optional<Options> parse(const std::vector<std::string>& args) {
  Options o;
  bool haveData = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto argumentAfter = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        err(std::string(flag) + " needs a value");
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
      return o;
    } else if (a == "--missing") {
      auto v = argumentAfter("--missing");
      if (!v) return std::nullopt;
      o.missing = *v;
      o.haveMissing = true;
    } else if (a == "--sheet") {
      auto v = argumentAfter("--sheet");
      if (!v) return std::nullopt;
      o.sheet = *v;
    } else if (a == "--params") {
      auto v = argumentAfter("--params");
      if (!v) return std::nullopt;
      o.params = *v;
    } else if (a == "--transpose") {
      o.transpose = true;
    } else if (a == "--example") {
      o.example = true;
    } else if (a == "--yes") {
      o.yes = true;
    } else if (a == "--run") {
      o.run = true;
    } else if (a == "--html") {
      auto v = argumentAfter("--html");
      if (!v) return std::nullopt;
      o.html = *v;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      err("unknown option " + a);
      return std::nullopt;
    } else if (haveData) {
      err("only one data file can be given");
      return std::nullopt;
    } else {
      o.dataFile = a;
      haveData = true;
    }
  }
  if (!o.haveMissing) {
    err("--missing TEXT is required");
    return std::nullopt;
  }
  if (!haveData) {
    err("no data file given");
    return std::nullopt;
  }
  if (o.html && !o.run) {
    err("--html needs --run");
    return std::nullopt;
  }
  return o;
}

// The open dialogs of the window hand over only files that exist.
bool canRead(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

// The dialogs of the window hand over full paths; so does the console.
std::string fullPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// What stops --html from writing at path (the data file, one of the analysis' own files, a
// read-only file, something that is not a regular file), said on standard error; false
// then. The window's exports follow the same rule.
bool htmlNameAllowed(std::string& path, const AnalysisState& st) {
  const std::string fault =
      outputNameFault(path, analysisFilesOf(st.vOutFileName, st.vDataFileName));
  if (fault.empty()) return true;
  err("--html: " + fault);
  return false;
}

// The finished run's report as HTML; a results file that does not belong to the report is
// said and left out, and the text stands alone.
int writeHtml(const std::string& htmlPath, const std::string& reportPath) {
  QString report = QString::fromStdString(reportPath);
  ResultsLoad results = loadResults(resultsPathFor(report), report);
  if (!results.problem.isEmpty()) err(results.problem.toStdString());
  HtmlOutcome written =
      writeHtmlReport(QString::fromStdString(htmlPath), report, results.results, results.problem);
  if (!written.ok) {
    err(written.error.toStdString());
    return kUsageOrInput;
  }
  return kDone;
}

// The exit status of a command that did not end well: a refusal or a failure.
int statusOf(const Outcome& outcome) {
  return outcome.isRefused() ? kRefused : kUsageOrInput;
}

// Each step of the road gives the exit status it stopped with, or nothing to go on.
using Step = std::optional<int>;

Step stopped(const Outcome& outcome) {
  return outcome.isDone() ? Step() : Step(statusOf(outcome));
}

// 1. The missing value, then the data file through the Open command.
Step openData(const Options& o, ConsoleHost& console, MainLogic& app) {
  std::string dataPath = fullPath(o.dataFile);
  if (!canRead(dataPath)) {
    err("cannot read the data file " + dataPath);
    return kUsageOrInput;
  }
  if (o.sheet) {
    // The window asks for a sheet only when a workbook has several; the name given here
    // must be one of them in any case.
    const DataFormat& format = dataFormatOf(dataPath);
    if (!format.holdsSheets()) {
      err("--sheet applies to .xlsx and .ods workbooks only, not to " + dataPath);
      return kUsageOrInput;
    }
    const SheetList sheets = format.sheets(dataPath);
    const SheetChoice found = sheets.ok ? findSheet(sheets.names, *o.sheet, sheets.hidden)
                                        : SheetChoice{false, 0, sheets.error};
    if (!found.ok) {
      err("the data file " + dataPath + " cannot be imported: " + found.error);
      return kUsageOrInput;
    }
    console.choiceAnswer = static_cast<int>(found.index);
  }
  app.frmMain.missingValue.setText(o.missing);
  app.MissingValueText = o.missing;
  console.openAnswers.push_back(dataPath);
  Outcome opened = openDataCommand(app);
  if (opened.isFailed()) err("the data file " + dataPath + " could not be loaded");
  return stopped(opened);
}

// 2. Transpose. 3. Forward from the Data page, writing the engine data file. 4. The
// built-in example. 5. A parameter file.
Step fillParameters(const Options& o, ConsoleHost& console, MainLogic& app) {
  if (o.transpose) {
    if (Step s = stopped(transposeCommand(app))) return s;
  }
  Outcome left = toolbarClick(app, ToolbarButton::Forward);
  if (left.isFailed()) err("could not leave the Data page");
  if (Step s = stopped(left)) return s;

  if (o.example) {
    if (Step s = stopped(exampleCommand(app))) return s;
  }
  if (o.params) {
    std::string paramPath = fullPath(*o.params);
    if (!canRead(paramPath)) {
      err("cannot read the parameter file " + paramPath);
      return kUsageOrInput;
    }
    console.openAnswers.push_back(paramPath);
    if (Step s = stopped(fileOpen(app))) return s;
  }
  return std::nullopt;
}

// 6. Forward to Output Options and on to the Summary page, writing the default parameter
// file. The summary is printed once the page accepted the parameters, even when that file
// could not be written.
Step reachSummary(MainLogic& app) {
  if (Step s = stopped(toolbarClick(app, ToolbarButton::Forward))) return s;
  Outcome arrived = toolbarClick(app, ToolbarButton::Forward);
  if (arrived.isRefused()) return kRefused;
  const std::string& summary = app.frmMain.rtbSummary.text();
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  std::fflush(stdout);
  if (arrived.isFailed()) return kUsageOrInput;
  return std::nullopt;
}

int walk(const Options& o, ConsoleHost& console) {
  MainLogic app(console.host());
  if (Step s = openData(o, console, app)) return *s;
  if (Step s = fillParameters(o, console, app)) return *s;
  if (Step s = reachSummary(app)) return *s;

  // 7. The control file, or the whole run.
  std::string htmlPath = o.html ? fullPath(*o.html) : std::string();
  if (o.html && !htmlNameAllowed(htmlPath, app.st)) return kUsageOrInput;
  if (o.run) {
    // The run goes on from the event loop; this program has nothing else to do meanwhile.
    std::optional<RunOutcome> run;
    QEventLoop loop;
    Outcome guarded = app.command("The engine could not be run.", [&] {
      (void)runCommand(app, false, [&](RunOutcome ended) {
        run = ended;
        loop.quit();
      });
    });
    if (guarded.isFailed()) return kUsageOrInput;
    if (!run) loop.exec();
    switch (run.value_or(RunOutcome::EngineFailed)) {
      case RunOutcome::Done:
        if (!o.html) return kDone;
        // Asked again: the run's own files are there now.
        if (!htmlNameAllowed(htmlPath, app.st)) return kUsageOrInput;
        return writeHtml(htmlPath, app.st.vOutFileName);
      case RunOutcome::Refused:
        return kRefused;
      case RunOutcome::EngineFailed:
      case RunOutcome::Cancelled:
      case RunOutcome::Started:
        return kEngineFailed;
    }
    return kEngineFailed;
  }
  RunFileOutcome written = RunFileOutcome::WriteFailed;
  Outcome guarded =
      app.command("The control file could not be written.", [&] { written = writeRunFile(app); });
  if (guarded.isFailed()) return kUsageOrInput;
  switch (written) {
    case RunFileOutcome::Written:
      return kDone;
    case RunFileOutcome::EmptyThreshold:
      return kRefused;
    case RunFileOutcome::WriteFailed:
      return kUsageOrInput;
  }
  return kUsageOrInput;
}

// Qt's own messages (a missing XDG_RUNTIME_DIR, fonts, plugins) are not this program's:
// scripts read its standard error line by line. Only a fatal one is said, as Qt ends then.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) err("Qt: " + message.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The command line first: --help, --version and a usage error need no Qt at all.
  std::optional<Options> options = parse(args);
  if (!options) {
    std::fputs("Try 'tabrix-batch --help'.\n", stderr);
    return kUsageOrInput;
  }
  if (options->help) {
    std::fputs(kHelp, stdout);
    return kDone;
  }
  if (options->version) {
    std::fputs("tabrix-batch (Tabrix) " TABRIX_VERSION "\n" TABRIX_VERSION_NOTICE, stdout);
    return kDone;
  }
  qInstallMessageHandler(quietQt);
  // Charts are drawn with Qt's painter, which needs fonts but no screen; without --html
  // nothing is drawn, and the event loop and the engine's process need Qt's core alone
  // (which starts and ends without reading the fonts).
  std::vector<char*> qtArgs(argv, argv + argc);
  char platformFlag[] = "-platform";
  char offscreen[] = "offscreen";
  if (options->html) qtArgs.insert(qtArgs.begin() + 1, {platformFlag, offscreen});
  int qtArgc = int(qtArgs.size());
  qtArgs.push_back(nullptr);
  std::unique_ptr<QCoreApplication> qapp;
  if (options->html) {
    qapp = std::make_unique<QGuiApplication>(qtArgc, qtArgs.data());
  } else {
    qapp = std::make_unique<QCoreApplication>(qtArgc, qtArgs.data());
  }
  try {
    ConsoleHost console(options->yes);
    console.showStages = isatty(fileno(stderr)) != 0;
    return walk(*options, console);
  } catch (const std::exception& e) {
    err(std::string("stopped: ") + e.what());
    return kUsageOrInput;
  }
}
