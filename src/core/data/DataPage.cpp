// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataPage.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <new>
#include <sstream>
#include <system_error>

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "app/RecentFiles.h"
#include "app/Translate.h"
#include "data/DataImport.h"
#include "data/formats/FormatRegistry.h"

namespace tabrix {

namespace fs = std::filesystem;

namespace {

constexpr char kCR = '\r';
const char* const kOpenTitle = TABRIX_TRANSLATE_NOOP("Data", "Open Data File for Analysis");
const char* const kLoadedStatus = TABRIX_TRANSLATE_NOOP(
    "Wizard",
    "If the stimuli and observers are correct click the forward button otherwise transpose");

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

// The box of a failed import or rename: the page stays as it was. Returns the text.
const std::string& showFailure(AppContext& app, const std::string& text) {
  app.msgBox(text, BoxStyle::Critical, "Tabrix");
  return text;
}

// The box of an import that went on although most fields were not numbers.
void showWarning(AppContext& app, const ImportResult& result) {
  if (!result.warning.empty()) app.msgBox(result.warning, BoxStyle::Exclamation, "Tabrix");
}

// Shortens a long file name in its folder; Failed (after telling the user) when it cannot.
Outcome renameTo83(AppContext& app, const std::string& folder, const std::string& oldName,
                   const std::string& newName) {
  const fs::path from = fs::path(folder + oldName);
  const fs::path to = fs::path(folder + newName);
  std::string reason;
  std::error_code ec;
  // Never rename over another file: it would be lost.
  if (fs::exists(fs::symlink_status(to, ec))) {
    reason = fillIn(translate("Data", "a file named %1 already exists there"), {newName});
  } else {
    fs::rename(from, to, ec);
    if (ec) reason = ec.message();
  }
  if (reason.empty()) return Outcome::done();
  return Outcome::failed(showFailure(
      app, fillIn(translate("Data",
                            "Your file %1 could not be renamed to %2 in %3: "
                            "%4.  Nothing was loaded."),
                  {oldName, newName, folder.empty() ? translate("Data", "its folder") : folder,
                   reason})));
}

// The current date or time in the user's regional format.
std::string regionalNow(const char* format) {
  std::time_t now = std::time(nullptr);
  const std::tm* tm = std::localtime(&now);
  if (!tm) return {};
  std::ostringstream os;
  try {
    os.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unknown locale in the environment: the classic one still prints a date.
  }
  os << std::put_time(tm, format);
  return os.str();
}

// The file cell behind grid cell (row, col) in the current orientation.
void fileCell(const AppContext& app, int row, int col, int& fileRow, int& fileCol) {
  if (app.st.vTransposedSwitch) {
    fileRow = col;
    fileCol = row;
  } else {
    fileRow = row;
    fileCol = col;
  }
}

}  // namespace

void attachDataPage(AppContext& app) {
  PageField& missingValue = app.frmMain.missingValue;
  missingValue.onChange([&app] {
    app.frmMain.btnOpenData.setEnabled(true);
    app.setStatus(translate("Data", "Open a Data File"));
    app.MissingValueText = app.frmMain.missingValue.text();
  });
  missingValue.onKeyPress([&app](int& key) {
    // Enter opens the file even while btnOpenData is still disabled.
    if (key == 13) (void)openDataCommand(app);  // its boxes said how it went
  });
  // The outcomes of the commands below were shown in their boxes.
  app.frmMain.btnOpenData.onClick([&app] { (void)openDataCommand(app); });
  app.frmMain.btnMissVal.onClick([&app] {
    (void)app.command(translate("Data", "The missing value could not be changed."),
                      [&app] { changeMissingValueCommand(app); });
  });
  app.frmMain.btnTranspose.onClick([&app] { (void)transposeCommand(app); });
  app.frmMain.MSFlexGrid1.onMouseDown([&app](int button, int x, int y) {
    if (button == 2 && app.grid.popupRequested) app.grid.popupRequested(x, y);
  });
  app.frmMain.mnuCopySel.onClick([&app] {
    (void)app.command(translate("Data", "The selection could not be copied."),
                      [&app] { copySelected(app); });
  });
  app.frmMain.mnuPrintSel.onClick([&app] {
    (void)app.command(translate("Data", "The selection could not be printed."),
                      [&app] { printSelected(app); });
  });
  app.frmMain.mnuPrtSetup.onClick([&app] {
    (void)app.command(translate("Data", "The printer could not be set up."),
                      [&app] { printSetup(app); });
  });
  app.frmMissVal.Command1.onClick([&app] {
    app.MissingValueText = app.frmMissVal.Text1.text();
    app.frmMissVal.requestClose();
  });
}

Outcome openDataCommand(AppContext& app) {
  return app.command(translate("Data", "The data file could not be opened."), [&app] {
    FileDialogRequest request;
    request.title = translateMarked("Data", kOpenTitle);
    request.filter = dataFileFilter();
    request.startFolder = app.st.vLastPath.empty() ? app.programFolder() : app.st.vLastPath;
    request.pathMustExist = true;
    std::optional<std::string> chosen = app.host.dialogs.open(request);
    if (!chosen || chosen->empty()) return Outcome::cancelled();
    return openDataFile(app, *chosen);
  });
}

namespace {

// Where the data file is and what it is called: the folder (ending with the separator), the
// file name, and the names it is opened under (changed when it is shortened).
struct DataFileNames {
  std::string folder;
  std::string fileName;
  std::string dataFileName;  // the full path
  std::string baseName;      // the file name the derived files are named after
  std::string sheetName;     // a workbook's sheet; empty: the first one
};

DataFileNames namesOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(kSeparators);
  DataFileNames names;
  names.folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  names.fileName = cut == std::string::npos ? path : path.substr(cut + 1);
  names.dataFileName = path;
  names.baseName = names.fileName;
  return names;
}

// A workbook of several sheets asks which one holds the ratings; Cancel changes nothing.
// Done with names.sheetName set (empty for a text file or a workbook of one sheet).
Outcome chooseSheet(AppContext& app, const std::string& path, DataFileNames& names) {
  const DataFormat& format = dataFormatOf(names.fileName);
  if (!format.holdsSheets()) return Outcome::done();
  const SheetList sheets = format.sheets(path);
  if (!sheets.ok) {
    return Outcome::failed(
        showFailure(app, fillIn(translate("Data", "The data file %1 cannot be imported: %2"),
                                {path, sheets.error})));
  }
  if (sheets.names.size() > 1) {
    const std::optional<int> pick = app.host.windows.chooseItem(
        translate("Data", "Choose a Sheet"),
        fillIn(
            translate("Data", "The workbook %1 holds several sheets. Which one holds the ratings?"),
            {names.fileName}),
        shownSheetNames(sheets), static_cast<int>(sheets.defaultIndex));
    if (!pick || *pick < 0 || *pick >= static_cast<int>(sheets.names.size())) {
      return Outcome::cancelled();
    }
    names.sheetName = sheets.names[static_cast<std::size_t>(*pick)];
  }
  return Outcome::done();
}

// A file name longer than the engine takes is shortened in its folder when the user lets
// Tabrix do it; Done with the new names, or at once when the name is short enough.
Outcome shortenLongName(AppContext& app, DataFileNames& names) {
  const std::string& fileName = names.fileName;
  if (fileName.size() <= 12) return Outcome::done();
  const std::string question =
      translate("Data", "Scorva limits file names to the 8.3 file naming convention.  ") + kCR +
      translate("Data", "Would you like me to truncate your file name for you? ");
  Answer answer =
      app.msgBox(question, BoxStyle::YesNo | BoxStyle::Question | BoxStyle::DefaultButton2,
                 translate("Data", "File Name Error"));
  if (answer != Answer::Yes) return Outcome::refused(question);
  const std::string stem = fileName.substr(0, 6);
  // The short name keeps the file's kind: a workbook its own extension, a text file the
  // ending that gives it the same delimiter.
  const std::string newName = stem + "~1" + dataFormatOf(fileName).shortEnding(fileName);
  if (Outcome renamed = renameTo83(app, names.folder, fileName, newName); !renamed.isDone())
    return renamed;
  names.dataFileName = names.folder + newName;
  names.baseName = stem + "~1";
  app.msgBox(fillIn(translate("Data", "Your file was renamed %1"), {names.baseName}),
             BoxStyle::OkOnly, translate("Data", "To Do"));
  return Outcome::done();
}

// Imports the file under its names. The names are committed only once it has been
// imported, so a failed import leaves the analysis naming the file it holds.
Outcome importUnder(AppContext& app, const DataFileNames& names, ImportResult& result) {
  AnalysisState& st = app.st;
  const std::string oldDataFileName = st.vDataFileName;
  const std::string oldFileName = st.vFileName;
  const std::string oldSavePath = st.vSavePath;
  const std::string oldLastPath = st.vLastPath;
  const std::string oldSheetName = st.vDataSheetName;
  st.vDataFileName = names.dataFileName;
  st.vFileName = names.baseName;
  st.vSavePath = names.folder;
  st.vLastPath = names.folder;
  st.vDataSheetName = names.sheetName;
  result = loadDataFile(app, st.vDataFileName);
  if (result.ok) return Outcome::done();
  st.vDataSheetName = oldSheetName;
  st.vDataFileName = oldDataFileName;
  st.vFileName = oldFileName;
  st.vSavePath = oldSavePath;
  st.vLastPath = oldLastPath;
  const std::string& text = showFailure(app, result.error);
  return result.refused ? Outcome::refused(text) : Outcome::failed(text);
}

// The Data page once a file is loaded: the counts, Transpose and Change Missing Value
// instead of the missing value's instructions.
void showLoadedPage(AppContext& app) {
  MainForm& form = app.frmMain;
  for (PageField* field :
       {&form.fraInstructions, &form.missingValue, &form.lbl28, &form.lbl29, &form.lbl30}) {
    field->setVisible(false);
  }
  for (PageField* field : {&form.lblStim, &form.lblStimNum, &form.lblOb, &form.lblObNum,
                           &form.btnTranspose, &form.btnMissVal}) {
    field->setVisible(true);
  }
  app.setToolbarEnabled(4, false);
  app.setStatus(translateMarked("Wizard", kLoadedStatus));
}

Outcome openDataFileSteps(AppContext& app, const std::string& path) {
  if (path.find(' ') != std::string::npos) {
    const std::string text =
        translate("Data", "Scorva does not allow spaces in paths or filenames ") + kCR +
        translate("Data", "due to DOS limitations when it was originally written.  ") + kCR +
        translate("Data", "Please rename or move your file accordingly.");
    app.msgBox(text, BoxStyle::OkCancel | BoxStyle::Information,
               translate("Data", "Spaces Not Allowed Error"));
    return Outcome::refused(text);
  }
  DataFileNames names = namesOf(path);
  if (Outcome chosen = chooseSheet(app, path, names); !chosen.isDone()) return chosen;
  if (Outcome shortened = shortenLongName(app, names); !shortened.isDone()) return shortened;
  ImportResult result;
  if (Outcome imported = importUnder(app, names, result); !imported.isDone()) return imported;
  showLoadedPage(app);
  rememberRecentFile(app.host.settings, app.st.vDataFileName);
  showWarning(app, result);
  return Outcome::done();
}

}  // namespace

Outcome openDataFile(AppContext& app, const std::string& path) {
  return app.command(fillIn(translate("Files", "%1 could not be opened."), {path}),
                     [&] { return openDataFileSteps(app, path); });
}

Outcome transposeCommand(AppContext& app) {
  return app.command(translate("Data", "The grid could not be transposed."), [&app] {
    app.st.vTransposedSwitch = !app.st.vTransposedSwitch;
    fillGrid(app);
  });
}

void changeMissingValueCommand(AppContext& app) {
  PageField& text1 = app.frmMissVal.Text1;
  text1.setText(app.MissingValueText);
  text1.select(0, static_cast<int>(text1.text().size()));
  text1.setFocus();
  const std::string before = app.MissingValueText;
  app.host.windows.showMissingValueDialog(app.frmMissVal, app.host.windows.mainLeftTwips() + 3500,
                                          app.host.windows.mainTopTwips() + 2500);
  ImportResult result = loadDataFile(app, app.st.vDataFileName);
  if (!result.ok) {
    // The grid still shows the ratings read with the old value; keep the two in step.
    app.MissingValueText = before;
    showFailure(app, result.error);
    return;
  }
  app.setToolbarEnabled(4, true);
  app.setToolbarEnabled(5, true);
  showWarning(app, result);
}

void resetGrid(AppContext& app, bool redrawn) {
  const AnalysisState& st = app.st;
  const bool t = st.vTransposedSwitch;
  app.frmMain.lblObNum.setText(decimalText(t ? st.colCount : st.rowCount));
  app.frmMain.lblStimNum.setText(decimalText(t ? st.rowCount : st.colCount));
  GridState& g = app.grid;
  g.redrawn = redrawn;
  g.row1 = g.col1 = g.row2 = g.col2 = 0;
  g.currentRow = g.currentCol = 1;
  g.columnWidth = 450;
  g.headingWidth = 1000;
  ++g.generation;
  app.frmMain.MSFlexGrid1.setVisible(true);
}

void fillGrid(AppContext& app) {
  resetGrid(app, true);
  if (app.grid.refilled) app.grid.refilled();
}

int gridDataRows(const AppContext& app) {
  if (app.st.Ratings.empty()) return 0;
  return app.st.vTransposedSwitch ? app.st.Ratings.cols() : app.st.Ratings.rows();
}

int gridDataCols(const AppContext& app) {
  if (app.st.Ratings.empty()) return 0;
  return app.st.vTransposedSwitch ? app.st.Ratings.rows() : app.st.Ratings.cols();
}

std::string gridCellText(const AppContext& app, int row, int col) {
  if (row == 0) return gridColHeading(app, col);
  if (col == 0) return gridRowHeading(app, row);
  if (row < 0 || col < 0 || row > gridDataRows(app) || col > gridDataCols(app)) return {};
  int r, c;
  fileCell(app, row, col, r, c);
  const RatingMatrix& m = app.st.Ratings;
  if (!m.filled(r, c)) return {};
  return decimalText(m.at(r, c));
}

std::string gridRowHeading(const AppContext&, int row) {
  if (row <= 0) return {};
  return fillIn(translate("Data", "observer %1"), {decimalText(row)});
}

std::string gridColHeading(const AppContext& app, int col) {
  if (col <= 0) return {};
  const AnalysisState& st = app.st;
  if (st.Labels && !st.vTransposedSwitch &&
      static_cast<std::size_t>(col) <= st.HeaderNames.size()) {
    return st.HeaderNames[std::size_t(col - 1)];
  }
  std::string heading = "s";
  heading += decimalText(col);
  return heading;
}

std::string gridSelectionText(const AppContext& app) {
  const int rows = gridDataRows(app);
  const int cols = gridDataCols(app);
  if (rows == 0 || cols == 0) return {};
  const GridState& g = app.grid;
  int r1, r2, c1, c2;
  if (g.row1 == 0) {
    r1 = r2 = g.currentRow;
    c1 = c2 = g.currentCol;
  } else {
    r1 = std::min(g.row1, g.row2);
    r2 = std::max(g.row1, g.row2);
    c1 = std::min(g.col1, g.col2);
    c2 = std::max(g.col1, g.col2);
  }
  r1 = std::max(r1, 1);
  c1 = std::max(c1, 1);
  r2 = std::min(r2, rows);
  c2 = std::min(c2, cols);
  if (r1 > r2 || c1 > c2) return {};

  // One buffer sized for the longest cells ("-32768" and a separator), filled in one pass:
  // copying a whole 2,000 x 2,000 grid must stay quick.
  const RatingMatrix& m = app.st.Ratings;
  const bool transposed = app.st.vTransposedSwitch;
  std::string out;
  out.resize(std::size_t(r2 - r1 + 1) * std::size_t(c2 - c1 + 1) * 7);
  char* p = out.data();
  char* const bufEnd = out.data() + out.size();
  for (int r = r1; r <= r2; ++r) {
    if (r > r1) *p++ = kCR;
    for (int c = c1; c <= c2; ++c) {
      if (c > c1) *p++ = '\t';
      const int fr = transposed ? c : r;
      const int fc = transposed ? r : c;
      if (fc > m.fieldsRead(fr)) continue;
      p = std::to_chars(p, bufEnd, m.at(fr, fc)).ptr;
    }
  }
  out.resize(std::size_t(p - out.data()));
  return out;
}

void copySelected(AppContext& app) {
  app.host.clipboard.clear();
  try {
    app.host.clipboard.setText(gridSelectionText(app));
  } catch (const std::bad_alloc&) {
    // A selection too large for memory: the clipboard stays empty, as a failed copy does.
  }
}

void printSelected(AppContext& app) {
  std::string text = fillIn(translate("Data", "Printed by Tabrix from %1 on %2 at %3"),
                            {app.st.vDataFileName, regionalNow("%x"), regionalNow("%X")}) +
                     "\n\r" + "\r\n";
  try {
    text += gridSelectionText(app);
  } catch (const std::bad_alloc&) {
    return;  // too large for memory: nothing is printed, without a message
  }
  text += "\r\n";
  // A print that fails is skipped without a message.
  (void)app.host.printing.printText(text);
}

void printSetup(AppContext& app) {
  // Cancel and failures are ignored: the choices belong to the printer, not to Tabrix.
  (void)app.host.printing.printSetup();
}

}  // namespace tabrix
