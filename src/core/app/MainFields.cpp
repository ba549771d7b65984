// The named controls of the main window, the PCA options dialog and the missing-value
// dialog, with their captions, tooltips, limits and initial states.
#include <string>

#include "app/FieldRegistry.h"

namespace tabrix {

// Captions of the 19 output displays, indexed by display number minus one, so display k reads
// kDisplayNames[k - 1]; the leading spaces are part of the text.
const char* const kDisplayNames[19] = {
    "  Raw ratings",
    "  Raw ratings if removals occur",
    "Correspondence among Observers",
    "  Analysis by Stimuli",
    "Distribution of Ratings",
    "Stimlus-level correlation table",
    "Condition-level correlation table",
    "Scattergram of two output measures",
    "  Z-scores",
    "  Least squares ratings",
    "  Baseline-adjusted Z-scores",
    "  Baseline-adjusted least squares ratings",
    "PCA Eigenvalues",
    "PCA Component loadings",
    "PCA Component scores",
    "PCA Scattergrams of loadings",
    "PCA Scattergrams of scores",
    "PCA Correlations of components",
    "Analysis by Observers",
};

// Whether display k has a usable save box: true only for 1, 2, 4 and 9 through 12; for k = 3 it is
// false, so that save box starts disabled.
bool displaySaveEnabled(int k) {
  return k == 1 || k == 2 || k == 4 || (k >= 9 && k <= 12);
}

// Initial check of display k's show box: 0 for 8 and 13 through 18, 1 for every other k, so k = 12
// gives 1 and k = 13 gives 0.
int displayDefault(int k) {
  return (k == 8 || (k >= 13 && k <= 18)) ? 0 : 1;
}

// Seven toolbar slots, 1-based by position; the empty keys at slots 3 and 6 get no field.
const char* const kToolbarKeys[7] = {"Open", "Save", "", "Back", "Forward", "", "Help"};

// Maps a 1-based slot to its field name: slot 4 gives "tbBack", while slots 3 and 6 and anything
// outside 1 through 7 give an empty string.
std::string toolbarFieldName(int position) {
  // The range check comes before indexing, so position 0 or 8 never reads past the array.
  if (position < 1 || position > 7) return {};
  std::string key = kToolbarKeys[position - 1];
  return key.empty() ? std::string() : "tb" + key;
}

namespace {

// Words for condition numbers 1 through 5, indexed by number minus one.
const char* const kOrdinals[5] = {"First", "Second", "Third", "Fourth", "Fifth"};

void addMenus(FieldRegistry& f) {
  f.add("tbToolBar", FieldKind::Frame);
  // Tooltips line up with kToolbarKeys slot for slot, empty where the slot has no button.
  const char* tips[7] = {"Open an TBX file", "Save an TBX File", "", "Back", "Forward", "", "Help"};
  for (int p = 1; p <= 7; ++p) {
    std::string name = toolbarFieldName(p);
    // Slots 3 and 6 give an empty name and are skipped, so five buttons are added.
    if (name.empty()) continue;
    // Before the first data file is loaded only Help can do anything useful.
    auto& b = f.add(name, FieldKind::ToolbarButton)
                  .withText(kToolbarKeys[p - 1])
                  .withTooltip(tips[p - 1]);
    if (p != 7) b.initiallyDisabled();
  }
  f.add("btnReset", FieldKind::Button).withText("Clear").initiallyHidden();
  f.add("btnSample", FieldKind::Button).withText("Example").initiallyHidden();
  f.add("sbStatusBar", FieldKind::StatusPanel)
      .withText("Enter the value that denotes a missing value");
  // Only the File menu itself is disabled; its items get no initial state here.
  f.add("mnuFile", FieldKind::Menu).withText("&File").initiallyDisabled();
  f.add("mnuFileNew", FieldKind::MenuItem).withText("&New");
  f.add("mnuFileOpen", FieldKind::MenuItem).withText("&Open...");
  f.add("mnuFileSave", FieldKind::MenuItem).withText("&Save");
  f.add("mnuFileSaveAs", FieldKind::MenuItem).withText("Save &As");
  f.add("mnuPrtSetup", FieldKind::MenuItem).withText("P&rint Setup");
  f.add("mnuFileExit", FieldKind::MenuItem).withText("E&xit");
  f.add("mnuHelp", FieldKind::Menu).withText("&Help");
  f.add("mnuHelpInstructions", FieldKind::MenuItem).withText("&Instructions");
  f.add("mnuHelpAbout", FieldKind::MenuItem).withText("&About ");
  f.add("mnuCopy", FieldKind::Menu).withText("&Edit").initiallyHidden();
  f.add("mnuCopySel", FieldKind::MenuItem).withText("Copy Selected");
  f.add("mnuPrintSel", FieldKind::MenuItem).withText("Print Selected");
}

void addDataPage(FieldRegistry& f) {
  f.add("fraData", FieldKind::Frame).withText("Data");
  f.add("missingValue", FieldKind::TextBox)
      .withTooltip("Type your missing value here")
      .withMaxLength(4)
      .rightAlign();
  f.add("btnOpenData", FieldKind::Button)
      .withText("Open a Data File to Analyze")
      .initiallyDisabled();
  f.add("btnTranspose", FieldKind::Button).withText("Transpose Data").initiallyHidden();
  f.add("btnMissVal", FieldKind::Button).withText("Change Missing Value").initiallyHidden();
  f.add("MSFlexGrid1", FieldKind::Grid).initiallyHidden();
  f.add("lbl28", FieldKind::Label)
      .withText(
          "Please enter the value that indicates a missing value in your data file.  If no "
          "values are missing from your data file just enter any value that is not in your "
          "data.  These values will be converted to 9999 which is Tabrix's default missing "
          "value.  Also, all values that are evaluated as non-numeric will be changed to 9999.");
  f.add("lbl29", FieldKind::Label)
      .withText(
          "Remember that this version of Tabrix only accepts integer values between -9999 and "
          "9998 as data.  If your data contains decimals they will be rounded to the nearest "
          "integer value.");
  f.add("lbl30", FieldKind::Label)
      .withText("For more information please select \"Instructions\" from the help menu above.");
  // The stimulus and observer counts come in pairs, a caption label and a bold right-aligned
  // number label, all hidden at first.
  f.add("lblStim", FieldKind::Label).withText("# of Stimuli").initiallyHidden();
  f.add("lblStimNum", FieldKind::Label).rightAlign().boldText().initiallyHidden();
  f.add("lblOb", FieldKind::Label).withText("# of Observers").initiallyHidden();
  f.add("lblObNum", FieldKind::Label).rightAlign().boldText().initiallyHidden();
}

// Adds one response scale's fields under the prefix side: "inres" for the response count, "in1"
// through "in10" for the values, "inmis" for the missing value, then six preset buttons.
void addScale(FieldRegistry& f, const std::string& side, const std::string& title) {
  // Any side other than "in" is worded as the Output scale.
  const std::string Side = side == "in" ? "Input" : "Output";
  f.add(side + "res", FieldKind::TextBox)
      .withTooltip("Enter the # of Responces for the " + Side + " Scale")
      .withLabel("# of Responces (5-10)")
      .rightAlign();
  (void)title;
  for (int i = 1; i <= 10; ++i) {
    // Value 1 is the low end and value 10 the high end; values 2 through 9 share the "Next Value"
    // tip.
    std::string tip = i == 1    ? "Enter the Low Value of the " + Side + " Scale"
                      : i == 10 ? "Enter the High Value of the " + Side + " Scale"
                                : "Enter the Next Value of the " + Side + " Scale";
    auto& v = f.add(side + std::to_string(i), FieldKind::TextBox).withTooltip(tip).rightAlign();
    // Only the first of the ten boxes carries the "Scale" label.
    if (i == 1) v.withLabel("Scale");
  }
  auto& mis = f.add(side + "mis", FieldKind::TextBox)
                  .withTooltip("Enter the Missing Value of the " + Side + " Scale")
                  .withLabel("Missing Value")
                  .rightAlign();
  // Only the input side's missing value box starts disabled; "outmis" is not.
  if (side == "in") mis.initiallyDisabled();
  // Preset keys and captions pair by index, giving names such as "in04" captioned "0-4" or "out33"
  // captioned "-3 to 3".
  const char* keys[6] = {"04", "09", "110", "15", "33", "55"};
  const char* caps[6] = {"0-4", "0-9", "1-10", "1-5", "-3 to 3", "-5 to 5"};
  for (int i = 0; i < 6; ++i) f.add(side + keys[i], FieldKind::Button).withText(caps[i]);
}

void addInputPage(FieldRegistry& f) {
  // Only the Data page shows at start.
  f.add("fraInput", FieldKind::Frame).withText("Input Parameters").initiallyHidden();
  f.add("intitle", FieldKind::TextBox)
      .withTooltip("Give the Output a Title")
      .withLabel("Title / Description")
      .withMaxLength(80);
  // Path and names start disabled and share one tooltip.
  f.add("path", FieldKind::TextBox)
      .withTooltip("Enter a name for the Input & Output files")
      .withLabel("File Path")
      .initiallyDisabled();
  f.add("names", FieldKind::TextBox)
      .withTooltip("Enter a name for the Input & Output files")
      .withLabel("File Names")
      .initiallyDisabled();
  f.add("fraResScale", FieldKind::Frame).withText("Response Scales");
  // The input scale's fields are added before the output scale's, both after the Response Scales
  // frame.
  addScale(f, "in", "Input");
  addScale(f, "out", "Output");
  f.add("fraCond", FieldKind::Frame).withText("Conditions");
  f.add("conditions", FieldKind::TextBox)
      .withTooltip("Enter the # of Conditions")
      .withLabel("# of Conditions")
      .withMaxLength(5)
      .rightAlign();
  // Five fixed condition rows, each a name box of up to 10 characters and a from/to pair of up to
  // 5; condition 2 gives "con2name", "con2from" and "con2to".
  for (int c = 1; c <= 5; ++c) {
    std::string n = std::to_string(c);
    f.add("con" + n + "name", FieldKind::TextBox)
        .withTooltip(std::string("Enter the Name of the ") + kOrdinals[c - 1] + " Condition")
        .withMaxLength(10);
    // The from and to boxes share this one tooltip.
    std::string tip =
        std::string("Enter the Range of Values for the ") + kOrdinals[c - 1] + " Condition";
    f.add("con" + n + "from", FieldKind::TextBox).withTooltip(tip).withMaxLength(5).rightAlign();
    f.add("con" + n + "to", FieldKind::TextBox).withTooltip(tip).withMaxLength(5).rightAlign();
  }
  f.add("fraRemCon", FieldKind::Frame).withText("Removal Controls");
  // One row per removal rule, turned into fields by the loop below.
  struct Rem {
    const char* name;
    const char* tip;
    const char* label;
  };
  const Rem rems[4] = {
      {"rem1", "Enter the # of Missing Values to Cause an Observer to be Removed",
       "# missing to remove observer"},
      {"rem2", "Enter the # of Missing Values to Cause a Stimulus to be Removed",
       "# missing to remove stimulus"},
      {"rem3",
       "Enter the Correlation Coefficient of the Observer with the Group to Cause an Observer "
       "to be Removed",
       "Poor correlation with group"},
      {"rem4", "Enter the Range of the Observer Ratings to Cause an Observer to be Removed",
       "Poor range of ratings"},
  };
  // rem1 through rem4 get identical limits and differ only in name, tip and label.
  for (const Rem& r : rems) {
    f.add(r.name, FieldKind::TextBox)
        .withTooltip(r.tip)
        .withLabel(r.label)
        .withMaxLength(5)
        .rightAlign()
        .multiLineBox();
  }
  // Eight observer boxes, "exob1" to "exob8"; only the first carries the group's label.
  for (int i = 1; i <= 8; ++i) {
    auto& b = f.add("exob" + std::to_string(i), FieldKind::TextBox)
                  .withTooltip("Enter the # of the Observer to Remove")
                  .rightAlign()
                  .multiLineBox();
    if (i == 1) b.withLabel("Observers to exclude");
  }
  // Same pattern for stimuli, "exstim1" to "exstim8".
  for (int i = 1; i <= 8; ++i) {
    auto& b = f.add("exstim" + std::to_string(i), FieldKind::TextBox)
                  .withTooltip("Enter the # of the Simulus to Remove")
                  .rightAlign()
                  .multiLineBox();
    if (i == 1) b.withLabel("Stimuli to exclude");
  }
}

void addOutputPage(FieldRegistry& f) {
  f.add("fraOutput", FieldKind::Frame).withText("Output Options").initiallyHidden();
  // Each display k from 1 to 19 gets a show box and a save box, for example "outdis5" and
  // "outsav5", matching kDisplayNames.
  for (int k = 1; k <= 19; ++k) {
    std::string n = std::to_string(k);
    auto& dis = f.add("outdis" + n, FieldKind::CheckBox).initialCheck(displayDefault(k));
    // Display 17's show box gets no tooltip.
    if (k != 17) dis.withTooltip("Check to Display Output");
    // Save boxes start at check state 0, except display 14's, which starts at 2.
    auto& sav = f.add("outsav" + n, FieldKind::CheckBox).initialCheck(k == 14 ? 2 : 0);
    // Where saving applies the caption is the box's own text; otherwise the box is disabled and
    // the caption becomes its label, so both cases still show the display's name.
    if (displaySaveEnabled(k)) {
      sav.withText(kDisplayNames[k - 1]).withTooltip("Check to Save Output");
    } else {
      sav.initiallyDisabled().withLabel(kDisplayNames[k - 1]);
    }
  }
  f.add("scatterthresh", FieldKind::TextBox)
      .withTooltip("Correlation Theshold for Display of Scattergram (0-1)")
      .withLabel("Threshold Correlation Coefficient")
      .rightAlign()
      .withText(".9");
  f.add("btnPCA", FieldKind::Button).withText("PCA Options");
}

// Apart from the frame being hidden, the Summary page's controls get no initial state.
void addSummaryPage(FieldRegistry& f) {
  f.add("fraSummary", FieldKind::Frame).withText("Summary").initiallyHidden();
  f.add("rtbSummary", FieldKind::RichText);
  f.add("btnRun", FieldKind::Button).withText("Run");
  f.add("btnRunFile", FieldKind::Button).withText("Just a run file");
  f.add("btnPrtSum", FieldKind::Button).withText("Print Summary");
}

void addInstructions(FieldRegistry& f) {
  f.add("fraInstructions", FieldKind::Frame).withText("Instructions").initiallyHidden();
  // Eleven paragraphs, numbered by the loop below from "lblInst1" to "lblInst11".
  const char* texts[11] = {
      "All associated files will be saved in the directory where the data file resides and "
      "will be named based on the name of the data file.",
      "Data files must be in either a Tab delimited format (*.txt) or a Comma delimited format "
      "(*.csv).",
      "The easiest way to create one of these files is to use Excel to store your data, from "
      "which you can save as either of these file types.",
      "From this data file and the information that you enter on the next two screens this "
      "program will create five files. They are:",
      "1) an TBX file - the propretary file format for this program used to store the "
      "parameters needed to run the program.",
      "2) a DAT file - the data file Scorva uses to generate the statistical output.",
      "3) a RUN file - the batch file that controls the operation of Scorva.",
      "4) an OUT file - the standard output file that will be displayed after the program "
      "successfully executes.",
      "5) a SAV file - an optional file that stores saved output information.",
      "TBX files can be opened from a previous run to save time entering redundant information "
      "from one run to another.",
      "Tabrix's data viewer does not support editing but you may either print or copy any "
      "selected data by simply right clicking over the selected data and choosing an option "
      "from the popup menu that appears.",
  };
  for (int i = 0; i < 11; ++i) {
    f.add("lblInst" + std::to_string(i + 1), FieldKind::Label).withText(texts[i]);
  }
  f.add("btnCloseInst", FieldKind::Button).withText("Close");
}

}  // namespace

// Fills one registry with the main window's fields, menus and toolbar first, then the Data, Input,
// Output, Summary and Instructions pages in that order. Of the page frames only Data's is not
// hidden at start.
void buildMainFields(FieldRegistry& f) {
  addMenus(f);
  addDataPage(f);
  addInputPage(f);
  addOutputPage(f);
  addSummaryPage(f);
  addInstructions(f);
}

// The PCA options dialog: two labelled entry boxes and OK and Clear buttons, none of them limited
// or disabled.
void buildPcaFields(FieldRegistry& f) {
  f.add("Text1", FieldKind::TextBox).withLabel("# of Components to be Printed");
  f.add("Text2", FieldKind::TextBox).withLabel("Minimum Eigenvalue");
  f.add("Command1", FieldKind::Button).withText("OK");
  f.add("Command2", FieldKind::Button).withText("Clear");
}

// The missing value dialog's entry box has the same four-character limit and right alignment as
// the main window's missingValue box.
void buildMissValFields(FieldRegistry& f) {
  f.add("Text1", FieldKind::TextBox).withMaxLength(4).rightAlign();
  f.add("Command1", FieldKind::Button).withText("OK");
}

}  // namespace tabrix
