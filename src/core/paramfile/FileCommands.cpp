// SPDX-License-Identifier: GPL-3.0-or-later
#include "paramfile/FileCommands.h"

#include <optional>
#include <string>

#include "app/AppContext.h"
#include "app/RecentFiles.h"
#include "app/Translate.h"
#include "engine/EngineCommands.h"
#include "paramfile/ParamFile.h"
#include "params/ParamRules.h"
#include "wizard/Wizard.h"

namespace tabrix {

namespace {

const char* const kOpenFilter = TABRIX_TRANSLATE_NOOP("Files", "Tabrix File(*.tbx)|*.tbx");
const char* const kSaveAsFilter =
    TABRIX_TRANSLATE_NOOP("Files", "Tabrix File(*.tbx)|*.tbx|All Files(*.*)|*.*");

// The folder part of a chosen path, ending with its separator.
std::string folderOf(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

FileDialogRequest dialogRequest(AppContext& app, const std::string& title,
                                const std::string& filter) {
  FileDialogRequest r;
  r.title = title;
  r.filter = filter;
  r.startFolder = app.st.vLastPath.empty() ? app.programFolder() : app.st.vLastPath;
  r.pathMustExist = true;
  r.fileMustExist = false;
  return r;
}

// Both Save and Save As copy the page into the state even when the validation refuses.
Outcome validateAndCopy(AppContext& app) {
  Outcome valid = validateParameters(app);
  const bool copied = getParameters(app);
  // A count the validation lets through (99999 is not empty) can still fail the 16-bit
  // copy: it is said as the validation's refusals are, and nothing is written.
  if (valid.isDone() && !copied) {
    const std::string text = integerFieldFailure(app);
    app.paramError(text);
    return Outcome::refused(text);
  }
  return valid;
}

// Asks before replacing an existing file and writes the parameter file whole. The old
// file is only ever replaced by a complete new one, so a No or a failed write leaves it
// as it was.
Outcome writeAsking(AppContext& app, const std::string& path) {
  if (fileExists(path)) {
    const std::string question =
        fillIn(translate("Files", "%1 already exists.\nDo you want to replace it?"), {path});
    Answer answer = app.msgBox(question, BoxStyle::YesNo | BoxStyle::Critical,
                               translate("Files", "File already exists"));
    if (answer != Answer::Yes) return Outcome::refused(question);
    // Replacing goes by renaming a new file over the old one, which a read-only file does
    // not stop; so it is asked here.
    if (isReadOnlyFile(path)) {
      const std::string text =
          fillIn(translate("Files", "%1 is read-only; it was not replaced."), {path});
      app.msgBox(text, BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
      return Outcome::refused(text);
    }
  }
  WriteResult written = writeOutFile(app.st, path, app.journal());
  if (!written.ok) {
    std::string text =
        fillIn(translate("Files", "%1 could not be written."), {path}) + "\n" + written.error;
    app.msgBox(text, BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
    return Outcome::failed(text);
  }
  return Outcome::done();
}

// A menu item of a disabled menu cannot be chosen. The command shows its own boxes.
void menuCommand(AppContext& app, PageField& item, Outcome (*command)(AppContext&)) {
  item.onClick([&app, command] {
    if (!app.frmMain.mnuFile.enabled()) return;
    (void)command(app);
  });
}

// A new analysis: the parameters cleared and the Data page shown, asking for the missing
// value first.
void newAnalysis(AppContext& app) {
  resetParameters(app);
  MainForm& form = app.frmMain;
  form.fraData.setVisible(true);
  for (PageField* frame :
       {&form.fraInput, &form.fraOutput, &form.fraSummary, &form.fraInstructions}) {
    frame->setVisible(false);
  }
  for (PageField* field : {&form.missingValue, &form.lbl28, &form.lbl29, &form.lbl30}) {
    field->setVisible(true);
  }
  for (PageField* field : {&form.lblStim, &form.lblStimNum, &form.lblOb, &form.lblObNum,
                           &form.btnTranspose, &form.btnMissVal, &form.MSFlexGrid1}) {
    field->setVisible(false);
  }
  // Clear and Example belong to the two parameter pages only.
  app.frmMain.btnReset.setVisible(false);
  app.frmMain.btnSample.setVisible(false);
  app.frmMain.btnOpenData.setEnabled(false);
  app.setStatus(translate("MainForm", "Enter the value that denotes a missing value"));
  app.st.vFormNum = 0;
}

}  // namespace

Outcome fileNew(AppContext& app) {
  return app.command(translate("Files", "File New could not be completed."),
                     [&] { newAnalysis(app); });
}

Outcome fileOpen(AppContext& app) {
  return app.command(translate("Files", "The parameter file could not be opened."), [&app] {
    std::optional<std::string> chosen = app.host.dialogs.open(
        dialogRequest(app, translate("Files", "Open"), translateMarked("Files", kOpenFilter)));
    if (!chosen || chosen->empty()) return Outcome::cancelled();
    return openParamFile(app, *chosen);
  });
}

Outcome openParamFile(AppContext& app, const std::string& path) {
  app.st.vLastPath = folderOf(path);
  // A file that cannot be read, or that is not a parameter file, changes no member; copying
  // the unchanged members into the page would then silently throw away what the user typed
  // there, so the command stops.
  const ReadResult read = readInFile(app.st, path);
  if (read.refused) {
    const std::string text =
        fillIn(translate("Files",
                         "The parameter file %1 was not opened: %2\nThe page was left as "
                         "it was."),
               {path, read.error});
    app.msgBox(text, BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
    return Outcome::refused(text);
  }
  if (!read.ok) {
    const std::string text =
        fillIn(translate("Files", "The parameter file %1 could not be read."), {path});
    app.msgBox(text, BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
    return Outcome::failed(text);
  }
  rememberRecentFile(app.host.settings, path);
  (void)putParameters(app);  // a check value it cannot set ends the command
  // The Summary page shows what a run would use: the parameters just read.
  if (app.st.vFormNum == 3) {
    app.frmMain.rtbSummary.setText(buildSummary(app));
    app.frmMain.rtbSummary.select(0, 0);
  }
  return Outcome::done();
}

Outcome fileSave(AppContext& app) {
  return app.command(translate("Files", "The parameter file could not be saved."), [&app] {
    if (Outcome copied = validateAndCopy(app); !copied.isDone()) return copied;
    return writeAsking(app, app.st.vTbxFileName);
  });
}

Outcome fileSaveAs(AppContext& app) {
  return app.command(translate("Files", "The parameter file could not be saved."), [&app] {
    if (Outcome copied = validateAndCopy(app); !copied.isDone()) return copied;
    std::optional<std::string> chosen = app.host.dialogs.save(
        dialogRequest(app, translate("Files", "Save As"), translateMarked("Files", kSaveAsFilter)));
    if (!chosen || chosen->empty()) return Outcome::cancelled();
    app.st.vLastPath = folderOf(*chosen);
    return writeAsking(app, *chosen);
  });
}

Outcome fileExit(AppContext& app) {
  return app.command(translate("Files", "Tabrix could not be closed."),
                     [&app] { app.host.windows.closeMainWindow(); });
}

void attachFileCommands(AppContext& app) {
  menuCommand(app, app.frmMain.mnuFileNew, fileNew);
  menuCommand(app, app.frmMain.mnuFileOpen, fileOpen);
  menuCommand(app, app.frmMain.mnuFileSave, fileSave);
  menuCommand(app, app.frmMain.mnuFileSaveAs, fileSaveAs);
  menuCommand(app, app.frmMain.mnuFileExit, fileExit);
}

}  // namespace tabrix
