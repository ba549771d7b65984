// tabrix-batch: the wizard's road without a window, for scripts and end-to-end tests.
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "batch/ConsoleHost.h"
#include "data/DataPage.h"
#include "data/Spreadsheet.h"
#include "engine/EngineCommands.h"
#include "paramfile/FileCommands.h"
#include "report/HtmlReport.h"
#include "report/Results.h"
#include "root/MainLogic.h"
#include "wizard/Wizard.h"

namespace {

using namespace tabrix;

const char* const kUsage =
    "usage: tabrix-batch --missing TEXT [--sheet NAME] [--transpose] [--example] [--params FILE] "
    "[--yes] [--run [--html FILE]] DATAFILE\n"
    "\n"
    "Walks the wizard without a window: opens DATAFILE with TEXT as the missing-value\n"
    "code (a .xlsx or .ods workbook at its first sheet, or at the sheet NAME), optionally\n"
    "transposes it, moves Forward (writing the engine data file),\n"
    "optionally fills in the built-in example and opens the parameter file FILE, moves\n"
    "Forward to the Summary page (writing the default parameter file), prints the summary\n"
    "on standard output and writes the control file; with --run it runs the engine too, and\n"
    "with --html FILE writes the report (its results as tables and charts, and its text) as\n"
    "one self-contained HTML file.\n"
    "Every message goes to standard error as one line; questions are answered No unless\n"
    "--yes is given.\n"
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
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        err(std::string(flag) + " needs a value");
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    } else if (a == "--missing") {
      auto v = value("--missing");
      if (!v) return std::nullopt;
      o.missing = *v;
      o.haveMissing = true;
    } else if (a == "--sheet") {
      auto v = value("--sheet");
      if (!v) return std::nullopt;
      o.sheet = *v;
    } else if (a == "--params") {
      auto v = value("--params");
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
      auto v = value("--html");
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

int walk(const Options& o, ConsoleHost& console) {
  MainLogic app(console.host());

  // 1. The missing value, then the data file through the Open command.
  std::string dataPath = fullPath(o.dataFile);
  if (!canRead(dataPath)) {
    err("cannot read the data file " + dataPath);
    return kUsageOrInput;
  }
  if (o.sheet) {
    // The window asks for a sheet only when a workbook has several; the name given here
    // must be one of them in any case.
    if (!isSpreadsheetPath(dataPath)) {
      err("--sheet applies to .xlsx and .ods workbooks only, not to " + dataPath);
      return kUsageOrInput;
    }
    const SheetList sheets = listSheets(dataPath);
    const SheetChoice found =
        sheets.ok ? findSheet(sheets.names, *o.sheet) : SheetChoice{false, 0, sheets.error};
    if (!found.ok) {
      err("the data file " + dataPath + " cannot be imported: " + found.error);
      return kUsageOrInput;
    }
    console.choiceAnswer = *o.sheet;
  }
  app.f("missingValue").setText(o.missing);
  app.MissingValueText = o.missing;
  console.openAnswers.push_back(dataPath);
  switch (OpenDataCommand(app)) {
    case OpenDataOutcome::Opened:
      break;
    case OpenDataOutcome::Refused:
      // A question answered No, a path the engine could not take (blanks), or a file that
      // is not a rating file.
      return kRefused;
    case OpenDataOutcome::Cancelled:
    case OpenDataOutcome::Failed:
      err("the data file " + dataPath + " could not be loaded");
      return kUsageOrInput;
  }

  // 2. Transpose. 3. Forward from the Data page.
  if (o.transpose) app.f("btnTranspose").click();
  ToolbarClick(app, "Forward");
  if (app.st.vFormNum != 1) {
    err("could not leave the Data page");
    return kUsageOrInput;
  }

  // 4. The built-in example. 5. A parameter file.
  if (o.example) app.f("btnSample").click();
  if (o.params) {
    std::string paramPath = fullPath(*o.params);
    if (!canRead(paramPath)) {
      err("cannot read the parameter file " + paramPath);
      return kUsageOrInput;
    }
    console.openAnswers.push_back(paramPath);
    switch (FileOpen(app)) {
      case OpenOutcome::Taken:
        break;
      case OpenOutcome::Refused:
        return kRefused;
      case OpenOutcome::Cancelled:
      case OpenOutcome::Unreadable:
        return kUsageOrInput;
    }
  }

  // 6. Forward to Output Options and on to the Summary page.
  ToolbarClick(app, "Forward");
  const int failuresBefore = console.criticalShown;
  ToolbarClick(app, "Forward");
  if (app.st.vFormNum != 3) return kRefused;
  const std::string& summary = app.f("rtbSummary").text();
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  std::fflush(stdout);
  // An accepted arrival shows a critical box only when the default parameter file could not
  // be written; a read-only one it leaves alone is said, and the road goes on.
  if (console.criticalShown > failuresBefore) return kUsageOrInput;

  // 7. The control file, or the whole run.
  if (o.run) {
    switch (RunCommand(app, false)) {
      case RunOutcome::Done:
        return o.html ? writeHtml(fullPath(*o.html), app.st.vOutFileName) : kDone;
      case RunOutcome::Refused:
        return kRefused;
      case RunOutcome::EngineFailed:
        return kEngineFailed;
    }
    return kEngineFailed;
  }
  switch (WriteRunFile(app)) {
    case RunFileOutcome::Written:
      return kDone;
    case RunFileOutcome::EmptyThreshold:
      return kRefused;
    case RunFileOutcome::WriteFailed:
      return kUsageOrInput;
  }
  return kUsageOrInput;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Charts are drawn with Qt's painter, which needs fonts but no screen.
  std::vector<char*> qtArgs(argv, argv + argc);
  char platformFlag[] = "-platform";
  char offscreen[] = "offscreen";
  qtArgs.insert(qtArgs.begin() + 1, {platformFlag, offscreen});
  int qtArgc = int(qtArgs.size());
  qtArgs.push_back(nullptr);
  QGuiApplication qapp(qtArgc, qtArgs.data());
  std::optional<Options> options = parse(args);
  if (!options) {
    std::fputs(kUsage, stderr);
    return kUsageOrInput;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  try {
    ConsoleHost console(options->yes);
    return walk(*options, console);
  } catch (const std::exception& e) {
    err(std::string("stopped: ") + e.what());
    return kUsageOrInput;
  }
}
