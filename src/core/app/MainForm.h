// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typed forms. Every named control of a window is a member of its form, so a rule names
// it as `form.intitle` and the compiler checks the name. A form is also its window's
// name-to-field view (the FieldRegistry it derives from, in creation order), for what goes
// over every control: the GUI binder, a command's snapshot, the tests acting as a user.
#include <array>
#include <string>

#include "app/Displays.h"
#include "app/FieldRegistry.h"

namespace tabrix {

// The toolbar: seven positions, 3 and 6 separators. Key "" for a separator.
extern const char* const kToolbarKeys[7];
// Field name of the toolbar button at a position (1..7), "" for a separator.
std::string toolbarFieldName(int position);

// One response scale of the Input Parameters page: every name starts with "in" or "out".
struct ScaleFields {
  PageField& res;                     // inres: the number of responses
  std::array<PageField*, 10> values;  // in1 .. in10
  PageField& mis;                     // inmis: the scale's missing value
  std::array<PageField*, 6> presets;  // in04, in09, in110, in15, in33, in55
};

// One condition's row: con1name, con1from, con1to.
struct ConditionFields {
  PageField& name;
  PageField& from;
  PageField& to;
};

// One display's two boxes on the Output Options page: outdis1 and outsav1.
struct DisplayFields {
  PageField& dis;
  PageField& sav;
};

// The main window (frmMain). The members are declared in the order the controls are
// created, which is the order of the registry.
struct MainForm : FieldRegistry {
  MainForm();

  // The toolbar at the positions 1, 2, 4, 5 and 7 (3 and 6 are separators).
  PageField& tbToolBar;
  PageField& tbOpen;
  PageField& tbSave;
  PageField& tbBack;
  PageField& tbForward;
  PageField& tbHelp;
  PageField& btnReset;
  PageField& btnSample;
  PageField& sbStatusBar;
  PageField& mnuFile;
  PageField& mnuFileNew;
  PageField& mnuFileOpen;
  PageField& mnuFileSave;
  PageField& mnuFileSaveAs;
  PageField& mnuPrtSetup;
  PageField& mnuFileExit;
  PageField& mnuHelp;
  PageField& mnuHelpInstructions;
  PageField& mnuHelpAbout;
  PageField& mnuCopy;
  PageField& mnuCopySel;
  PageField& mnuPrintSel;

  // The Data page.
  PageField& fraData;
  PageField& missingValue;
  PageField& btnOpenData;
  PageField& btnTranspose;
  PageField& btnMissVal;
  PageField& MSFlexGrid1;
  PageField& lbl28;
  PageField& lbl29;
  PageField& lbl30;
  PageField& lblStim;
  PageField& lblStimNum;
  PageField& lblOb;
  PageField& lblObNum;

  // The Input Parameters page.
  PageField& fraInput;
  PageField& intitle;
  PageField& path;
  PageField& names;
  PageField& fraResScale;
  ScaleFields in;
  ScaleFields out;
  PageField& fraCond;
  PageField& conditions;
  std::array<ConditionFields, 5> con;  // con1 .. con5
  PageField& fraRemCon;
  PageField& rem1;
  PageField& rem2;
  PageField& rem3;
  PageField& rem4;
  std::array<PageField*, 8> exob;    // exob1 .. exob8
  std::array<PageField*, 8> exstim;  // exstim1 .. exstim8

  // The Output Options page.
  PageField& fraOutput;
  std::array<DisplayFields, kDisplayCount> display;  // display k at [k - 1]
  PageField& scatterthresh;
  PageField& btnPCA;

  // The Summary page.
  PageField& fraSummary;
  PageField& rtbSummary;
  PageField& btnRun;
  PageField& btnRunFile;
  PageField& btnPrtSum;

  // The instructions overlay.
  PageField& fraInstructions;
  std::array<PageField*, 11> lblInst;  // lblInst1 .. lblInst11
  PageField& btnCloseInst;

  // The toolbar button at a position (1..7); null for a separator.
  PageField* toolbarButton(int position);
};

// The PCA options dialog (frmPCA).
struct PcaForm : FieldRegistry {
  PcaForm();
  PageField& Text1;     // # of Components to be Printed
  PageField& Text2;     // Minimum Eigenvalue
  PageField& Command1;  // OK
  PageField& Command2;  // Clear
};

// The missing-value dialog (frmMissVal).
struct MissValForm : FieldRegistry {
  MissValForm();
  PageField& Text1;
  PageField& Command1;  // OK
};

}  // namespace tabrix
