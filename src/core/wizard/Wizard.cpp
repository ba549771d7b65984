// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/Wizard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "app/Translate.h"
#include "engine/EngineCommands.h"
#include "paramfile/FileCommands.h"
#include "paramfile/ParamFile.h"
#include "params/ParamRules.h"

namespace tabrix {

namespace {

// The status text of each page (Data, Input Parameters, Output Options, Summary).
const std::array<const char*, 4> kPageStatus = {
    TABRIX_TRANSLATE_NOOP(
        "Wizard",
        "If the stimuli and observers are correct click the forward button otherwise transpose"),
    TABRIX_TRANSLATE_NOOP("Wizard", "Fill in the necessary parameters"),
    TABRIX_TRANSLATE_NOOP("Wizard",
                          "Select the display options you would like in your output file"),
    TABRIX_TRANSLATE_NOOP(
        "Wizard", "Review your selections.  Back up to change parameters.  Otherwise click RUN"),
};

// The box of an engine data file that could not be written: the folder, the reason and
// the way out.
std::string dataFolderFailure(const std::string& datFile, const std::string& reason) {
  // The folder keeps its trailing separator. For "C:\data\r.dat" the cut is after "C:\data\", and
  // a bare name with no separator gives the translated "the current folder".
  const std::size_t cut = datFile.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? translate("Wizard", "the current folder")
                                                      : datFile.substr(0, cut + 1);
  return fillIn(translate("Wizard",
                          "The engine data file %1 could not be written in the folder %2 "
                          "(%3).\nTabrix writes every file of the analysis beside the data file: "
                          "copy the data file to a folder you can write to and open it from "
                          "there."),
                {datFile, folder, reason});
}

// The Reset and Sample buttons belong to the parameter pages, so they are shown and hidden
// together.
void showParamButtons(AppContext& app, bool on) {
  app.frmMain.btnReset.setVisible(on);
  app.frmMain.btnSample.setVisible(on);
}

void back(AppContext& app) {
  // On the Data page Back does nothing.
  if (app.st.vFormNum == 0) return;
  app.st.vFormNum = static_cast<std::int16_t>(app.st.vFormNum - 1);
  showPage(app);
  // Leaving page 1 for the Data page turns toolbar button 4 off again. Going back from the Summary
  // to page 2 restores button 5 and the parameter buttons, which forward() hid on arriving there.
  // Going back from 2 to 1 keeps the states that forward() set on reaching page 1.
  if (app.st.vFormNum == 0) {
    app.setToolbarEnabled(4, false);
    showParamButtons(app, false);
  } else if (app.st.vFormNum == 2) {
    app.setToolbarEnabled(5, true);
    showParamButtons(app, true);
  }
}

Outcome forward(AppContext& app) {
  // On the Summary page Forward does nothing and reports success.
  if (app.st.vFormNum == 3) return Outcome::done();
  Outcome outcome = Outcome::done();
  // The page number is raised first; the checks below test the page being entered.
  app.st.vFormNum = static_cast<std::int16_t>(app.st.vFormNum + 1);
  if (app.st.vFormNum == 1) {
    // Every file of the analysis is written beside the data file: when the first of them
    // cannot be written, neither can the others, and a run would analyse old data. The page
    // stays, with one box that says where the files belong.
    WriteResult written;
    // An exception from committing the Data page is turned into the WriteResult's error text, so
    // it takes the same failure path as a reported write error.
    try {
      written = commitDataPage(app);
    } catch (const std::exception& e) {
      written.error = e.what();
    }
    if (!written.ok) {
      // The page number goes back to 0 before returning. showPage is not called, so the Data page
      // stays in view.
      app.st.vFormNum = 0;
      const std::string text = dataFolderFailure(app.st.vDatFileName, written.error);
      app.msgBox(text, BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
      return Outcome::failed(text);
    }
    app.setToolbarEnabled(4, true);
    showParamButtons(app, true);
  }
  if (app.st.vFormNum == 3) {
    // On arrival at the Summary, only a refusal sends the wizard back. A Failed outcome, where the
    // default parameter file could not be written, still shows the Summary page and hides the
    // parameter buttons.
    outcome = summaryArrivalCheck(app);
    if (!outcome.isRefused()) {
      app.setToolbarEnabled(5, false);
      showParamButtons(app, false);
    } else {
      // A refusal subtracts 2 from 3, so the wizard lands on page 1, not on page 2 where Forward
      // was clicked.
      app.st.vFormNum = static_cast<std::int16_t>(app.st.vFormNum - 2);
    }
  }
  showPage(app);
  return outcome;
}

std::string num(long long v) {
  return std::to_string(v);
}

// The observers' or stimuli's exclusion line: all eight members with one blank between
// them, empty ones included, or the "none" sentence when the first is empty.
std::string exclusionLine(const std::array<std::string, 8>& items, const std::string& lead,
                          const std::string& none) {
  // Only the first member decides whether the "none" sentence is used. After it, every member adds
  // one blank before itself, empty ones included. For items "3", "", "7" and five empty ones, the
  // result is the lead, then "3  7", then five blanks.
  if (items[0].empty()) return none;
  std::string line = lead;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ' ';
    line += items[i];
  }
  return line;
}

}  // namespace

// The captions are marked for translation but stored untranslated; translateMarked translates the
// chosen one at return.
std::string integerFieldFailure(AppContext& app) {
  struct Field {
    const PageField& field;
    const char* caption;
  };
  const MainForm& form = app.frmMain;
  const Field fields[] = {
      {form.out.res,
       TABRIX_TRANSLATE_NOOP("Wizard",
                             "# of responses must be a whole number between -32768 and 32767")},
      {form.conditions,
       TABRIX_TRANSLATE_NOOP("Wizard",
                             "# of Conditions must be a whole number between -32768 and 32767")},
      {form.rem1, TABRIX_TRANSLATE_NOOP("Wizard",
                                        "# missing to remove observer must be a whole "
                                        "number between -32768 and 32767")},
      {form.rem2, TABRIX_TRANSLATE_NOOP("Wizard",
                                        "# missing to remove stimulus must be a whole "
                                        "number between -32768 and 32767")},
      {form.rem4,
       TABRIX_TRANSLATE_NOOP(
           "Wizard", "Poor range of ratings must be a whole number between -32768 and 32767")}};
  // Fields are tried in the listed order, and the first text that does not convert to 16 bits
  // names the message. When all five convert, the general sentence below is returned.
  for (const Field& f : fields) {
    if (!textToInt16(f.field.text())) return translateMarked("Wizard", f.caption);
  }
  return translate("Wizard", "The parameters could not be taken over from the page");
}

void showPage(AppContext& app) {
  int page = app.st.vFormNum;
  // A page number outside 0..3 leaves the frames and the status text as they are.
  if (page < 0 || page > 3) return;
  MainForm& form = app.frmMain;
  PageField* const frames[4] = {&form.fraData, &form.fraInput, &form.fraOutput, &form.fraSummary};
  // Exactly one of the four page frames is visible. The Instructions overlay is not in this list,
  // so changing page leaves it as it was.
  for (int i = 0; i < 4; ++i) frames[i]->setVisible(i == page);
  app.setStatus(translateMarked("Wizard", kPageStatus[static_cast<std::size_t>(page)]));
}

Outcome toolbarClick(AppContext& app, ToolbarButton button) {
  switch (button) {
    case ToolbarButton::Open:
      return fileOpen(app);
    case ToolbarButton::Save:
      return fileSave(app);
    case ToolbarButton::Help:
      // Help, Back and Forward run inside app.command with the message for their failure. Open and
      // Save return their own commands' outcomes.
      return app.command(translate("Wizard", "Help could not be shown."),
                         [&] { showInstructions(app); });
    case ToolbarButton::Back:
      return app.command(translate("Wizard", "The previous page could not be shown."),
                         [&] { back(app); });
    case ToolbarButton::Forward:
      return app.command(translate("Wizard", "The next page could not be shown."),
                         [&] { return forward(app); });
  }
  // Reached only for a value outside the enumerators.
  return Outcome::done();
}

void showInstructions(AppContext& app) {
  PageField& overlay = app.frmMain.fraInstructions;
  // The overlay is raised above the page frames. btnCloseInst hides it again (see attachWizard).
  overlay.setVisible(true);
  overlay.bringToFront();
}

Outcome summaryArrivalCheck(AppContext& app) {
  // Validation runs first. Only parameters that pass it are copied into the state by
  // getParameters.
  if (Outcome valid = validateParameters(app); !valid.isDone()) return valid;
  // A count the validation lets through (99999 is not empty) can still fail the 16-bit
  // conversion; going on would show and save the previous values as if they were the
  // page's, so the page is refused like any other incomplete entry.
  if (!getParameters(app)) {
    const std::string text = integerFieldFailure(app);
    app.paramError(text);
    return Outcome::refused(text);
  }
  PageField& box = app.frmMain.rtbSummary;
  // The summary is built from app.st, so it must come after getParameters has copied the pages
  // into the state.
  box.setText(buildSummary(app));
  box.select(0, 0);  // a selection of the previous text means nothing in the new one
  const std::string& path = app.st.vTbxFileName;
  // The default parameter file at vTbxFileName is written again on every arrival at the Summary.
  const DefaultParamSave saved = writeDefaultParamFile(app.st, path, app.journal());
  // The parameters stay on the page; the user learns that the file beside the data
  // was not saved rather than finding it missing later. A read-only one is left alone, and
  // the road goes on.
  if (saved.kind == DefaultParamSave::ReadOnly) {
    // A read-only file gets an information box and the outcome stays Done. Any kind other than
    // ReadOnly or Failed also reaches Done without a box.
    app.msgBox(fillIn(translate("Wizard",
                                "The parameter file %1 is read-only, so it was not "
                                "replaced with the parameters on the pages.\nSave As "
                                "keeps them in another file."),
                      {path}),
               BoxStyle::Information, "Tabrix");
  } else if (saved.kind == DefaultParamSave::Failed) {
    std::string text =
        fillIn(translate("Wizard", "The parameter file %1 could not be written."), {path}) + "\n" +
        saved.error;
    app.msgBox(text, BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
    return Outcome::failed(text);
  }
  return Outcome::done();
}

std::string buildSummary(AppContext& app) {
  const AnalysisState& st = app.st;
  std::string s;
  auto line = [&s](const std::string& text) {
    s += text;
    s += '\n';
  };
  // With the data transposed, rows and columns swap roles. For 20 rows and 5 columns transposed,
  // the summary says 5 observers and 20 stimuli.
  int observers = st.vTransposedSwitch ? st.colCount : st.rowCount;
  int stimuli = st.vTransposedSwitch ? st.rowCount : st.colCount;

  line(app.frmMain.intitle.text());
  line(fillIn(translate("Summary", "You have %1 observers and %2 stimuli"),
              {num(observers), num(stimuli)}));
  line(fillIn(translate("Summary", "All saved files will begin with \"%1\""), {st.vFileName}));
  line(fillIn(translate("Summary", "All files will saved in %1"), {st.vSavePath}));
  line(fillIn(translate("Summary", "Your rating scale has %1 values"), {num(st.vNumValues)}));
  line("");
  line(translate("Summary", "CONDITIONS"));
  line("");
  // A condition count of 0 or below writes no condition line; the heading still appears.
  if (st.vNumConditions == 1) {
    line(fillIn(translate("Summary", "There is 1 condition named %1"), {st.vCon[0].name}));
  } else if (st.vNumConditions >= 2) {
    line(fillIn(translate("Summary", "There are %1 conditions"), {num(st.vNumConditions)}));
    // At most five conditions are listed. With 7, the count line says 7 and only the first five
    // follow.
    int shown = std::min<int>(st.vNumConditions, 5);
    for (int k = 0; k < shown; ++k) {
      const auto& c = st.vCon[static_cast<std::size_t>(k)];
      line("    " + fillIn(translate("Summary", "%1 from %2 to %3"), {c.name, c.from, c.to}));
    }
  }
  line("");
  line(translate("Summary", "REMOVAL CONTROLS"));
  line("");
  line(fillIn(translate("Summary", "%1 missing ratings will cause an observer to be removed"),
              {num(st.vRem1)}));
  line(fillIn(translate("Summary", "%1 missing ratings will cause a stimulus to be removed"),
              {num(st.vRem2)}));
  line(fillIn(translate("Summary",
                        "An observer's correlation with the group beyond %1 will cause "
                        "the observer to be removed"),
              {st.vRem3}));
  line(fillIn(translate("Summary",
                        "If the observers range of ratings is less than or equal to %1 "
                        "they will be removed"),
              {num(st.vRem4)}));
  line(exclusionLine(st.vExOb, translate("Summary", "Excluded observers: "),
                     translate("Summary", "No observers were forced to be removed")));
  line(exclusionLine(st.vExStim, translate("Summary", "Excluded stimuli: "),
                     translate("Summary", "No stimuli were forced to be removed")));
  line("");
  line(translate("Summary", "OUTPUT OPTIONS"));
  line("");
  for (int k = 1; k <= kDisplayCount; ++k) {
    std::string n = num(k);
    int dis = app.frmMain.display[k - 1].dis.checkState();
    const std::string output =
        fillIn(translate("Summary", "Display %1 will be included in the output"), {n});
    // For a display that has no save option, any check state other than 0 includes it.
    if (!displaySaveEnabled(k)) {
      if (dis != 0) line(output);
      continue;
    }
    int sav = app.frmMain.display[k - 1].sav.checkState();
    // With a save option: sav 1 with dis 0 or 1 gives the "output as well as save" line, and dis 1
    // with sav 0 gives the output-only line. Every other pair, such as both 0 or any state above
    // 1, writes nothing for that display.
    if (sav == 1 && (dis == 0 || dis == 1)) {
      line(fillIn(translate("Summary",
                            "Display %1 will be included in the output as well as the save file"),
                  {n}));
    } else if (dis == 1 && sav == 0) {
      line(output);
    }
  }
  return s;
}

void printSummary(AppContext& app) {
  PageField& box = app.frmMain.rtbSummary;
  const std::string& text = box.text();
  // The selection is clamped to the text. Negative values become 0, a start past the end becomes
  // the length, and the length is cut to what remains: in 100 characters, start 90 with length 30
  // gives 10.
  std::size_t start = static_cast<std::size_t>(std::max(0, box.selectionStart()));
  std::size_t length = static_cast<std::size_t>(std::max(0, box.selectionLength()));
  start = std::min(start, text.size());
  length = std::min(length, text.size() - start);
  bool hasSelection = length > 0;

  // The dialog is told whether a Selection range can be offered. A cancelled dialog gives nothing,
  // and nothing is printed.
  std::optional<PrintRange> range = app.host.printing.printDialog(hasSelection);
  if (!range) return;
  // The range the user left chosen in the dialog decides what is printed.
  std::string what =
      (hasSelection && *range == PrintRange::Selection) ? text.substr(start, length) : text;
  (void)app.host.printing.printText(what);  // a failed print shows no message
}

void attachWizard(AppContext& app) {
  MainForm& form = app.frmMain;
  // The button array is local to this function, so each handler copies its ToolbarButton (b =
  // button) instead of referring into the array. app is captured by reference and has to outlive
  // the form's handlers.
  const std::pair<PageField*, ToolbarButton> buttons[] = {{&form.tbOpen, ToolbarButton::Open},
                                                          {&form.tbSave, ToolbarButton::Save},
                                                          {&form.tbBack, ToolbarButton::Back},
                                                          {&form.tbForward, ToolbarButton::Forward},
                                                          {&form.tbHelp, ToolbarButton::Help}};
  for (const auto& [field, button] : buttons) {
    // The outcome was shown in its boxes.
    field->onClick([&app, b = button] { (void)toolbarClick(app, b); });
  }
  app.frmMain.mnuHelpInstructions.onClick([&app] {
    (void)app.command(translate("Wizard", "Help could not be shown."),
                      [&] { showInstructions(app); });
  });
  // Closing the overlay only hides it, with no command wrapper, since there is nothing to fail.
  app.frmMain.btnCloseInst.onClick([&app] { app.frmMain.fraInstructions.setVisible(false); });
  app.frmMain.mnuHelpAbout.onClick([&app] {
    (void)app.command(translate("Wizard", "About could not be shown."),
                      [&] { app.host.windows.showAbout(); });
  });
  app.frmMain.btnPrtSum.onClick([&app] {
    (void)app.command(translate("Wizard", "The summary could not be printed."),
                      [&] { printSummary(app); });
  });
}

}  // namespace tabrix
