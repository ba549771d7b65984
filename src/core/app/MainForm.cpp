// SPDX-License-Identifier: GPL-3.0-or-later
// The named controls of the main window, the PCA options dialog and the missing-value
// dialog, with their captions, tooltips, limits and initial states. Each member is created
// where the form's constructor reaches it, so the registry's order is the members' order.
#include "app/MainForm.h"

#include "app/Translate.h"

#include <string>
#include <utility>

namespace tabrix {

// Slot keys, 1-based by position; slots 3 and 6 are empty and have no button.
const char* const kToolbarKeys[7] = {"Open", "Save", "", "Back", "Forward", "", "Help"};

// Slot 1 gives "tbOpen" and slot 7 "tbHelp"; empty slots and positions outside 1 to 7 give an
// empty string.
std::string toolbarFieldName(int position) {
  // The range check comes before indexing, so out-of-range positions never read the array.
  if (position < 1 || position > 7) return {};
  std::string key = kToolbarKeys[position - 1];
  return key.empty() ? std::string() : "tb" + key;
}

namespace {

// make(1), make(2) .. make(N) in this order, as an array.
template <std::size_t N, class Make>
auto inOrder(Make&& make) {
  // The pack expands inside a braced list, whose elements are evaluated left to right, so make(1)
  // runs and adds its fields before make(2); that keeps the registry's order equal to the index
  // order. The lambda is invoked at once, so its reference to make stays valid.
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    // The element type is whatever make(1) returns, such as PageField* for the scale values or
    // ConditionFields for the condition rows.
    return std::array<decltype(make(1)), N>{make(static_cast<int>(I) + 1)...};
  }
  (std::make_index_sequence<N>{});
}

// Adds the toolbar button at a 1-based slot; position must be 1, 2, 4, 5 or 7, since 3 and 6 give
// an empty name and anything outside 1 to 7 indexes past the arrays.
PageField& addToolbarButton(FieldRegistry& f, int position) {
  // Entries wrapped in TABRIX_TRANSLATE_NOOP are passed to translateMarked below under the same
  // "MainForm" context; the empty entries line up with the separator slots.
  const char* captions[7] = {
      TABRIX_TRANSLATE_NOOP("MainForm", "Open"), TABRIX_TRANSLATE_NOOP("MainForm", "Save"),    "",
      TABRIX_TRANSLATE_NOOP("MainForm", "Back"), TABRIX_TRANSLATE_NOOP("MainForm", "Forward"), "",
      TABRIX_TRANSLATE_NOOP("MainForm", "Help")};
  const char* tips[7] = {TABRIX_TRANSLATE_NOOP("MainForm", "Open an TBX file"),
                         TABRIX_TRANSLATE_NOOP("MainForm", "Save an TBX File"),
                         "",
                         TABRIX_TRANSLATE_NOOP("MainForm", "Back"),
                         TABRIX_TRANSLATE_NOOP("MainForm", "Forward"),
                         "",
                         TABRIX_TRANSLATE_NOOP("MainForm", "Help")};
  // Before the first data file is loaded only Help can do anything useful.
  PageField& b = f.add(toolbarFieldName(position), FieldKind::ToolbarButton)
                     .withText(translateMarked("MainForm", captions[position - 1]))
                     .withTooltip(translateMarked("MainForm", tips[position - 1]));
  if (position != 7) b.initiallyDisabled();
  // Returned by reference so the constructor binds its tb members to the field just added.
  return b;
}

// Adds one response scale under the prefix side and returns its fields grouped as response count,
// ten values, missing value and six presets.
ScaleFields addScale(FieldRegistry& f, const std::string& side) {
  // Any side other than "in" gets the Output wording.
  const bool input = side == "in";
  auto value = [&](int i) {
    // Each tooltip is a whole sentence per side for translate: i = 1 gives Low, i = 10 gives High,
    // and 2 through 9 give Next.
    std::string tip =
        i == 1    ? (input ? translate("MainForm", "Enter the Low Value of the Input Scale")
                           : translate("MainForm", "Enter the Low Value of the Output Scale"))
        : i == 10 ? (input ? translate("MainForm", "Enter the High Value of the Input Scale")
                           : translate("MainForm", "Enter the High Value of the Output Scale"))
                  : (input ? translate("MainForm", "Enter the Next Value of the Input Scale")
                           : translate("MainForm", "Enter the Next Value of the Output Scale"));
    PageField& v =
        f.add(side + std::to_string(i), FieldKind::TextBox).withTooltip(tip).rightAlign();
    if (i == 1) v.withLabel(translate("MainForm", "Scale"));
    // A pointer, so inOrder<10> builds an array of PageField*, one per value box from "in1" or
    // "out1" up to 10.
    return &v;
  };
  // Called once, from the braced initializer below, after all ten value boxes exist.
  auto missing = [&]() -> PageField& {
    PageField& mis =
        f.add(side + "mis", FieldKind::TextBox)
            .withTooltip(input
                             ? translate("MainForm", "Enter the Missing Value of the Input Scale")
                             : translate("MainForm", "Enter the Missing Value of the Output Scale"))
            .withLabel(translate("MainForm", "Missing Value"))
            .rightAlign();
    // Only the input side's missing value box starts disabled.
    if (side == "in") mis.initiallyDisabled();
    return mis;
  };
  // Preset i, from 1 to 6, pairs keys[i - 1] with its caption, so i = 3 on the output side gives
  // "out110" captioned "1-10".
  auto preset = [&](int i) {
    const char* keys[6] = {"04", "09", "110", "15", "33", "55"};
    const char* caps[6] = {"0-4", "0-9", "1-10", "1-5", "-3 to 3", "-5 to 5"};
    // Only the two captions with words, presets 5 and 6, go through translate; the digit ranges
    // are used as written.
    const std::string caption = i == 5   ? translate("MainForm", "-3 to 3")
                                : i == 6 ? translate("MainForm", "-5 to 5")
                                         : std::string(caps[i - 1]);
    return &f.add(side + keys[i - 1], FieldKind::Button).withText(caption);
  };
  // Braced initialization evaluates left to right, so the response count box is added first, then
  // the ten values, the missing value box and the six presets.
  return ScaleFields{
      f.add(side + "res", FieldKind::TextBox)
          .withTooltip(input
                           ? translate("MainForm", "Enter the # of Responces for the Input Scale")
                           : translate("MainForm", "Enter the # of Responces for the Output Scale"))
          .withLabel(translate("MainForm", "# of Responces (5-10)"))
          .rightAlign(),
      inOrder<10>(value), missing(), inOrder<6>(preset)};
}

// Adds condition row c, from 1 to 5; c = 4 gives "con4name", "con4from" and "con4to" with the
// Fourth tooltips.
ConditionFields addCondition(FieldRegistry& f, int c) {
  const std::string n = "con" + std::to_string(c);
  // Indexed by c - 1, with one whole sentence per condition number in place of an ordinal joined
  // into a sentence.
  const char* names[5] = {
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Name of the First Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Name of the Second Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Name of the Third Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Name of the Fourth Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Name of the Fifth Condition")};
  const char* ranges[5] = {
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Range of Values for the First Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Range of Values for the Second Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Range of Values for the Third Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Range of Values for the Fourth Condition"),
      TABRIX_TRANSLATE_NOOP("MainForm", "Enter the Range of Values for the Fifth Condition")};
  // Translated once and shared by the from and to boxes.
  const std::string tip = translateMarked("MainForm", ranges[c - 1]);
  // Name, from and to are added in that order by the braced initializer.
  return ConditionFields{
      f.add(n + "name", FieldKind::TextBox)
          .withTooltip(translateMarked("MainForm", names[c - 1]))
          .withMaxLength(10),
      f.add(n + "from", FieldKind::TextBox).withTooltip(tip).withMaxLength(5).rightAlign(),
      f.add(n + "to", FieldKind::TextBox).withTooltip(tip).withMaxLength(5).rightAlign()};
}

// Both tip and label go through translateMarked, matching the TABRIX_TRANSLATE_NOOP literals the
// constructor passes in.
PageField& addRemoval(FieldRegistry& f, const char* name, const char* tip, const char* label) {
  return f.add(name, FieldKind::TextBox)
      .withTooltip(translateMarked("MainForm", tip))
      .withLabel(translateMarked("MainForm", label))
      .withMaxLength(5)
      .rightAlign()
      .multiLineBox();
}

// Adds box i of an exclusion group, named stem plus i, so "exob" and 3 give "exob3"; only i = 1
// gets the group label.
PageField* addExclusion(FieldRegistry& f, const char* stem, const char* tip, const char* label,
                        int i) {
  PageField& b = f.add(stem + std::to_string(i), FieldKind::TextBox)
                     .withTooltip(translateMarked("MainForm", tip))
                     .rightAlign()
                     .multiLineBox();
  if (i == 1) b.withLabel(translateMarked("MainForm", label));
  // A pointer, so inOrder<8> yields an array of PageField*.
  return &b;
}

// Adds display k's show box and then its save box; the captions come from displayRow(k) and are
// translated under the "Displays" context, unlike the other strings here.
DisplayFields addDisplay(FieldRegistry& f, int k) {
  const std::string n = std::to_string(k);
  PageField& dis = f.add("outdis" + n, FieldKind::CheckBox).initialCheck(displayDefault(k));
  // Display 17's show box gets no tooltip.
  if (k != 17) dis.withTooltip(translate("MainForm", "Check to Display Output"));
  // Save boxes start at check state 0, except display 14's, which starts at 2.
  PageField& sav = f.add("outsav" + n, FieldKind::CheckBox).initialCheck(k == 14 ? 2 : 0);
  // Where displaySaveEnabled(k) holds, the caption is the box's text and it gets a tooltip;
  // otherwise the box is disabled and the caption becomes its label.
  if (displaySaveEnabled(k)) {
    sav.withText(translateMarked("Displays", displayRow(k).caption))
        .withTooltip(translate("MainForm", "Check to Save Output"));
  } else {
    sav.initiallyDisabled().withLabel(translateMarked("Displays", displayRow(k).caption));
  }
  // The show box comes first, then the save box, in the order they were added.
  return DisplayFields{dis, sav};
}

// Adds instruction label i, from 1 to 11, named "lblInst" plus i.
PageField* addInstruction(FieldRegistry& f, int i) {
  const char* texts[11] = {
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "All associated files will be saved in the directory where the data file resides and "
          "will be named based on the name of the data file."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "Data files must be in either a Tab delimited format (*.txt) or a Comma delimited format "
          "(*.csv)."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "The easiest way to create one of these files is to use Excel to store your data, from "
          "which you can save as either of these file types."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "From this data file and the information that you enter on the next two screens this "
          "program will create five files. They are:"),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "1) an TBX file - the propretary file format for this program used to store the "
          "parameters needed to run the program."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "2) a DAT file - the data file Scorva uses to generate the statistical output."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm", "3) a RUN file - the batch file that controls the operation of Scorva."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "4) an OUT file - the standard output file that will be displayed after the program "
          "successfully executes."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm", "5) a SAV file - an optional file that stores saved output information."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "TBX files can be opened from a previous run to save time entering redundant information "
          "from one run to another."),
      TABRIX_TRANSLATE_NOOP(
          "MainForm",
          "Tabrix's data viewer does not support editing but you may either print or copy any "
          "selected data by simply right clicking over the selected data and choosing an option "
          "from the popup menu that appears."),
  };
  // i is 1-based, so texts[i - 1] is read; i = 11 picks the last paragraph.
  return &f.add("lblInst" + std::to_string(i), FieldKind::Label)
              .withText(translateMarked("MainForm", texts[i - 1]));
}

}  // namespace

// FieldRegistry is built first with the form name and caption, so add is usable by every member.
// Members then initialize in the order the class declares them, whatever the order here, so moving
// a member in the header moves its fields in the registry.
MainForm::MainForm()
    : FieldRegistry("frmMain", translate("MainForm", "Scorva for Windows")),
      tbToolBar(add("tbToolBar", FieldKind::Frame)),
      tbOpen(addToolbarButton(*this, 1)),
      tbSave(addToolbarButton(*this, 2)),
      tbBack(addToolbarButton(*this, 4)),
      tbForward(addToolbarButton(*this, 5)),
      tbHelp(addToolbarButton(*this, 7)),
      btnReset(add("btnReset", FieldKind::Button)
                   .withText(translate("MainForm", "Clear"))
                   .initiallyHidden()),
      btnSample(add("btnSample", FieldKind::Button)
                    .withText(translate("MainForm", "Example"))
                    .initiallyHidden()),
      sbStatusBar(
          add("sbStatusBar", FieldKind::StatusPanel)
              .withText(translate("MainForm", "Enter the value that denotes a missing value"))),
      mnuFile(add("mnuFile", FieldKind::Menu)
                  .withText(translate("MainForm", "&File"))
                  .initiallyDisabled()),
      mnuFileNew(add("mnuFileNew", FieldKind::MenuItem).withText(translate("MainForm", "&New"))),
      mnuFileOpen(
          add("mnuFileOpen", FieldKind::MenuItem).withText(translate("MainForm", "&Open..."))),
      mnuFileSave(add("mnuFileSave", FieldKind::MenuItem).withText(translate("MainForm", "&Save"))),
      mnuFileSaveAs(
          add("mnuFileSaveAs", FieldKind::MenuItem).withText(translate("MainForm", "Save &As"))),
      mnuPrtSetup(
          add("mnuPrtSetup", FieldKind::MenuItem).withText(translate("MainForm", "P&rint Setup"))),
      mnuFileExit(add("mnuFileExit", FieldKind::MenuItem).withText(translate("MainForm", "E&xit"))),
      mnuHelp(add("mnuHelp", FieldKind::Menu).withText(translate("MainForm", "&Help"))),
      mnuHelpInstructions(add("mnuHelpInstructions", FieldKind::MenuItem)
                              .withText(translate("MainForm", "&Instructions"))),
      mnuHelpAbout(
          add("mnuHelpAbout", FieldKind::MenuItem).withText(translate("MainForm", "&About "))),
      mnuCopy(add("mnuCopy", FieldKind::Menu)
                  .withText(translate("MainForm", "&Edit"))
                  .initiallyHidden()),
      mnuCopySel(
          add("mnuCopySel", FieldKind::MenuItem).withText(translate("MainForm", "Copy Selected"))),
      mnuPrintSel(add("mnuPrintSel", FieldKind::MenuItem)
                      .withText(translate("MainForm", "Print Selected"))),

      fraData(add("fraData", FieldKind::Frame).withText(translate("MainForm", "Data"))),
      missingValue(add("missingValue", FieldKind::TextBox)
                       .withTooltip(translate("MainForm", "Type your missing value here"))
                       .withMaxLength(4)
                       .rightAlign()),
      btnOpenData(add("btnOpenData", FieldKind::Button)
                      .withText(translate("MainForm", "Open a Data File to Analyze"))
                      .initiallyDisabled()),
      btnTranspose(add("btnTranspose", FieldKind::Button)
                       .withText(translate("MainForm", "Transpose Data"))
                       .initiallyHidden()),
      btnMissVal(add("btnMissVal", FieldKind::Button)
                     .withText(translate("MainForm", "Change Missing Value"))
                     .initiallyHidden()),
      MSFlexGrid1(add("MSFlexGrid1", FieldKind::Grid).initiallyHidden()),
      lbl28(add("lbl28", FieldKind::Label)
                .withText(translate(
                    "MainForm",
                    "Please enter the value that indicates a missing value in your data "
                    "file.  If no values are missing from your data file just enter any "
                    "value that is not in your data.  These values will be converted to "
                    "9999 which is Tabrix's default missing value.  Also, all values that "
                    "are evaluated as non-numeric will be changed to 9999."))),
      lbl29(add("lbl29", FieldKind::Label)
                .withText(translate(
                    "MainForm",
                    "Remember that this version of Tabrix only accepts integer values "
                    "between -9999 and 9998 as data.  If your data contains decimals they "
                    "will be rounded to the nearest integer value."))),
      lbl30(add("lbl30", FieldKind::Label)
                .withText(
                    translate("MainForm",
                              "For more information please select \"Instructions\" from the help "
                              "menu above."))),
      lblStim(add("lblStim", FieldKind::Label)
                  .withText(translate("MainForm", "# of Stimuli"))
                  .initiallyHidden()),
      lblStimNum(add("lblStimNum", FieldKind::Label).rightAlign().boldText().initiallyHidden()),
      lblOb(add("lblOb", FieldKind::Label)
                .withText(translate("MainForm", "# of Observers"))
                .initiallyHidden()),
      lblObNum(add("lblObNum", FieldKind::Label).rightAlign().boldText().initiallyHidden()),

      // Only the Data page shows at start.
      fraInput(add("fraInput", FieldKind::Frame)
                   .withText(translate("MainForm", "Input Parameters"))
                   .initiallyHidden()),
      intitle(add("intitle", FieldKind::TextBox)
                  .withTooltip(translate("MainForm", "Give the Output a Title"))
                  .withLabel(translate("MainForm", "Title / Description"))
                  .withMaxLength(80)),
      path(add("path", FieldKind::TextBox)
               .withTooltip(translate("MainForm", "Enter a name for the Input & Output files"))
               .withLabel(translate("MainForm", "File Path"))
               .initiallyDisabled()),
      names(add("names", FieldKind::TextBox)
                .withTooltip(translate("MainForm", "Enter a name for the Input & Output files"))
                .withLabel(translate("MainForm", "File Names"))
                .initiallyDisabled()),
      fraResScale(
          add("fraResScale", FieldKind::Frame).withText(translate("MainForm", "Response Scales"))),
      in(addScale(*this, "in")),
      out(addScale(*this, "out")),
      fraCond(add("fraCond", FieldKind::Frame).withText(translate("MainForm", "Conditions"))),
      conditions(add("conditions", FieldKind::TextBox)
                     .withTooltip(translate("MainForm", "Enter the # of Conditions"))
                     .withLabel(translate("MainForm", "# of Conditions"))
                     .withMaxLength(5)
                     .rightAlign()),
      con(inOrder<5>([this](int c) { return addCondition(*this, c); })),
      fraRemCon(
          add("fraRemCon", FieldKind::Frame).withText(translate("MainForm", "Removal Controls"))),
      rem1(addRemoval(
          *this, "rem1",
          TABRIX_TRANSLATE_NOOP("MainForm",
                                "Enter the # of Missing Values to Cause an Observer to be Removed"),
          TABRIX_TRANSLATE_NOOP("MainForm", "# missing to remove observer"))),
      rem2(addRemoval(
          *this, "rem2",
          TABRIX_TRANSLATE_NOOP("MainForm",
                                "Enter the # of Missing Values to Cause a Stimulus to be Removed"),
          TABRIX_TRANSLATE_NOOP("MainForm", "# missing to remove stimulus"))),
      rem3(addRemoval(
          *this, "rem3",
          TABRIX_TRANSLATE_NOOP(
              "MainForm",
              "Enter the Correlation Coefficient of the Observer with the Group to Cause an "
              "Observer to be Removed"),
          TABRIX_TRANSLATE_NOOP("MainForm", "Poor correlation with group"))),
      rem4(addRemoval(
          *this, "rem4",
          TABRIX_TRANSLATE_NOOP(
              "MainForm",
              "Enter the Range of the Observer Ratings to Cause an Observer to be Removed"),
          TABRIX_TRANSLATE_NOOP("MainForm", "Poor range of ratings"))),
      exob(inOrder<8>([this](int i) {
        // Called for i = 1 to 8 by inOrder, so exob1 through exob8 are added in order and only
        // exob1 gets the label.
        return addExclusion(
            *this, "exob",
            TABRIX_TRANSLATE_NOOP("MainForm", "Enter the # of the Observer to Remove"),
            TABRIX_TRANSLATE_NOOP("MainForm", "Observers to exclude"), i);
      })),
      exstim(inOrder<8>([this](int i) {
        // Same for stimuli, exstim1 through exstim8.
        return addExclusion(
            *this, "exstim",
            TABRIX_TRANSLATE_NOOP("MainForm", "Enter the # of the Simulus to Remove"),
            TABRIX_TRANSLATE_NOOP("MainForm", "Stimuli to exclude"), i);
      })),

      fraOutput(add("fraOutput", FieldKind::Frame)
                    .withText(translate("MainForm", "Output Options"))
                    .initiallyHidden()),
      display(inOrder<kDisplayCount>([this](int k) { return addDisplay(*this, k); })),
      scatterthresh(add("scatterthresh", FieldKind::TextBox)
                        .withTooltip(translate(
                            "MainForm", "Correlation Theshold for Display of Scattergram (0-1)"))
                        .withLabel(translate("MainForm", "Threshold Correlation Coefficient"))
                        .rightAlign()
                        .withText(".9")),
      btnPCA(add("btnPCA", FieldKind::Button).withText(translate("MainForm", "PCA Options"))),

      fraSummary(add("fraSummary", FieldKind::Frame)
                     .withText(translate("MainForm", "Summary"))
                     .initiallyHidden()),
      rtbSummary(add("rtbSummary", FieldKind::RichText)),
      btnRun(add("btnRun", FieldKind::Button).withText(translate("MainForm", "Run"))),
      btnRunFile(
          add("btnRunFile", FieldKind::Button).withText(translate("MainForm", "Just a run file"))),
      btnPrtSum(
          add("btnPrtSum", FieldKind::Button).withText(translate("MainForm", "Print Summary"))),

      fraInstructions(add("fraInstructions", FieldKind::Frame)
                          .withText(translate("MainForm", "Instructions"))
                          .initiallyHidden()),
      lblInst(inOrder<11>([this](int i) { return addInstruction(*this, i); })),
      btnCloseInst(
          add("btnCloseInst", FieldKind::Button).withText(translate("MainForm", "Close"))) {}

// Maps a toolbar slot to its button member; slots 3 and 6, which have no button, and any other
// position give nullptr.
PageField* MainForm::toolbarButton(int position) {
  switch (position) {
    case 1:
      return &tbOpen;
    case 2:
      return &tbSave;
    case 4:
      return &tbBack;
    case 5:
      return &tbForward;
    case 7:
      return &tbHelp;
    default:
      return nullptr;
  }
}

// The PCA options dialog is its own registry named "frmPCA"; its strings still use the "MainForm"
// translation context.
PcaForm::PcaForm()
    : FieldRegistry("frmPCA", translate("MainForm", "PCA Options")),
      Text1(add("Text1", FieldKind::TextBox)
                .withLabel(translate("MainForm", "# of Components to be Printed"))),
      Text2(
          add("Text2", FieldKind::TextBox).withLabel(translate("MainForm", "Minimum Eigenvalue"))),
      Command1(add("Command1", FieldKind::Button).withText(translate("MainForm", "OK"))),
      Command2(add("Command2", FieldKind::Button).withText(translate("MainForm", "Clear"))) {}

// The missing value dialog "frmMissVal"; its entry box has the same four-character limit and right
// alignment as the main window's missingValue.
MissValForm::MissValForm()
    : FieldRegistry("frmMissVal", translate("MainForm", "Missing Value")),
      Text1(add("Text1", FieldKind::TextBox).withMaxLength(4).rightAlign()),
      Command1(add("Command1", FieldKind::Button).withText(translate("MainForm", "OK"))) {}

}  // namespace tabrix
