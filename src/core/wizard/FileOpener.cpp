// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/FileOpener.h"

#include "app/Translate.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "app/AppContext.h"
#include "data/DataPage.h"
#include "data/formats/FormatRegistry.h"
#include "paramfile/FileCommands.h"

namespace tabrix {

namespace {

// The error_code overload turns a missing path or an access failure into false instead of an
// exception.
bool isFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Cuts after the last / or \, so "C:\data\run.txt" gives "run.txt". A path with no separator comes
// back whole.
std::string fileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// The click handler holds only a weak_ptr to the flag. After this opener is destroyed, a click of
// Command1 finds the flag gone and does nothing.
FileOpener::FileOpener(AppContext& app)
    : app_(app), missingValueAccepted_(std::make_shared<bool>(false)) {
  std::weak_ptr<bool> accepted = missingValueAccepted_;
  app_.frmMissVal.Command1.onClick([accepted] {
    if (auto flag = accepted.lock()) *flag = true;
  });
}

bool FileOpener::isParamFile(const std::string& path) {
  return isParameterFileName(path);
}

// Returns the first candidate that exists as a regular file, in the order companionDataFileNames
// gives them.
std::optional<std::string> FileOpener::companionDataFile(const std::string& paramPath) {
  for (const std::string& name : companionDataFileNames(paramPath)) {
    if (isFile(name)) return name;
  }
  return std::nullopt;
}

// A running engine or an empty path fails quietly. A missing file gets an error box. Otherwise the
// file name alone decides between parameters and data, and `opened` stays false if the command
// reports a fault.
bool FileOpener::open(const std::string& path, const std::optional<std::string>& missingValue) {
  // Nothing opens while the engine runs: the run's files belong to the analysis open now.
  if (app_.run.running || path.empty()) return false;
  if (!isFile(path)) {
    app_.msgBox(fillIn(translate("Files", "%1 could not be found."), {path}),
                BoxStyle::OkOnly | BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
    return false;
  }
  bool opened = false;
  // A fault stops the opening with a box and leaves everything as it was.
  (void)app_.command(fillIn(translate("Files", "%1 could not be opened."), {path}), [&] {
    opened = isParamFile(path) ? openParams(path, missingValue) : openData(path, missingValue);
  });
  return opened;
}

// A maxLength of 0 means no limit; with maxLength 4, "-9999" is refused. The box is emptied and
// the text typed into it, so the box's own rules see it as typed input.
bool FileOpener::useMissingValue(const std::string& text) {
  PageField& box = app_.frmMain.missingValue;
  if (box.maxLength() > 0 && text.size() > static_cast<std::size_t>(box.maxLength())) {
    app_.msgBox(fillIn(translate("Files", "The missing value \"%1\" is longer than %2 characters."),
                       {text, std::to_string(box.maxLength())}),
                BoxStyle::OkOnly | BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
    return false;
  }
  if (box.visible()) {
    box.setText("");
    box.type(text);
  }
  app_.MissingValueText = text;
  return true;
}

// There are three ways to a missing value: one passed in, one already typed on the page, or the
// dialog.
bool FileOpener::haveMissingValue(const std::string& path,
                                  const std::optional<std::string>& missingValue) {
  PageField& box = app_.frmMain.missingValue;
  if (missingValue) return useMissingValue(*missingValue);
  // The Open button is enabled once a missing value has been typed.
  if (app_.frmMain.btnOpenData.enabled()) return true;
  PageField& text1 = app_.frmMissVal.Text1;
  text1.setText(box.text());
  text1.select(0, static_cast<int>(text1.text().size()));
  text1.setFocus();
  *missingValueAccepted_ = false;
  app_.setStatus(fillIn(translate("Files", "Enter the value that denotes a missing value in %1"),
                        {fileNameOf(path)}));
  // The dialog is placed 3500 and 2500 twips right of and below the main window's corner.
  app_.host.windows.showMissingValueDialog(app_.frmMissVal,
                                           app_.host.windows.mainLeftTwips() + 3500,
                                           app_.host.windows.mainTopTwips() + 2500);
  if (!*missingValueAccepted_) return false;
  // The accepted text is taken from MissingValueText and typed into the page box in the same way
  // as in useMissingValue.
  const std::string chosen = app_.MissingValueText;
  box.setText("");
  box.type(chosen);
  app_.MissingValueText = chosen;
  return true;
}

bool FileOpener::openData(const std::string& path, const std::optional<std::string>& missingValue) {
  // A nonzero vFormNum means the analysis has moved past the Data page, so a second data file is
  // refused with a box.
  if (app_.st.vFormNum != 0) {
    app_.msgBox(
        fillIn(
            translate("Files", "A data file is opened on the Data page: go Back to it to open %1."),
            {fileNameOf(path)}),
        BoxStyle::OkOnly | BoxStyle::Information, "Tabrix");
    return false;
  }
  if (!haveMissingValue(path, missingValue)) return false;
  return openDataFile(app_, path).isDone();
}

// Without a data file, the companion file is opened first. Then the page is moved forward if
// needed, and the parameters load only while File is enabled.
bool FileOpener::openParams(const std::string& path,
                            const std::optional<std::string>& missingValue) {
  if (app_.st.vDataFileName.empty()) {
    const std::optional<std::string> data = companionDataFile(path);
    if (!data) {
      app_.msgBox(fillIn(translate("Files",
                                   "A parameter file holds no ratings: open the data file of %1 "
                                   "first, then its parameters with File > Open."),
                         {fileNameOf(path)}),
                  BoxStyle::OkOnly | BoxStyle::Information, "Tabrix");
      return false;
    }
    if (!openData(*data, missingValue)) return false;
  }
  if (app_.st.vFormNum == 0) {
    // A click, not a direct call, so Forward's own checks and boxes run; vFormNum is read again
    // afterwards to see whether it moved.
    app_.frmMain.tbForward.click();
    // Forward refused (its box said why): the parameters wait for the next try.
    if (app_.st.vFormNum == 0) return false;
  }
  if (!app_.frmMain.mnuFile.enabled()) return false;
  return openParamFile(app_, path).isDone();
}

}  // namespace tabrix
