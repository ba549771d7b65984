// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ParamTable.h"

#include "app/AppContext.h"
#include "app/Displays.h"
#include "app/NumericText.h"
#include "app/Translate.h"
#include "params/ParamRules.h"

namespace tabrix::params {

// Each of the 14 ControlLine values has its own case. Only Condition uses `index`, filling %1 with
// its decimal text, so index 3 gives the translated "Condition 3".
std::string controlLineCaption(ControlLine line, int index) {
  // The page's own captions are the MainForm's texts, so a message names a field as its
  // label does in every language.
  switch (line) {
    case ControlLine::Title:
      return translate("MainForm", "Title / Description");
    case ControlLine::DataFile:
      return translate("Params", "Data file");
    case ControlLine::Responses:
      return translate("Params", "# of Responces");
    case ControlLine::OutputScale:
      return translate("Params", "Output scale");
    case ControlLine::InputScale:
      return translate("Params", "Input scale");
    case ControlLine::ConditionCount:
      return translate("MainForm", "# of Conditions");
    case ControlLine::Condition:
      return fillIn(translate("Params", "Condition %1"), {decimalText(index)});
    case ControlLine::StimulusNames:
      return translate("Params", "Data file (stimulus names)");
    case ControlLine::Removals:
      return translate("MainForm", "Removal Controls");
    case ControlLine::ExcludedObservers:
      return translate("MainForm", "Observers to exclude");
    case ControlLine::ExcludedStimuli:
      return translate("MainForm", "Stimuli to exclude");
    case ControlLine::Pca:
      return translate("MainForm", "PCA Options");
    case ControlLine::Flags:
      return translate("MainForm", "Output Options");
    case ControlLine::SavedOutput:
      return translate("Params", "Output Options (saved-output file)");
  }
  // Reached only for a value outside the named enumerators, such as a cast integer, and gives an
  // empty caption.
  return {};
}

namespace {

using Field = std::function<PageField&(AppContext&)>;
using Text = std::function<std::string&(AnalysisState&)>;
using Number = std::function<std::int16_t&(AnalysisState&)>;

// Collects ParamItems in call order. Each item's parameter-file line is taken from its position,
// so the order of the builder calls is the file's line order.
class Builder {
 public:
  std::vector<ParamItem> items;

  // A Text item fills only `text`; `number` and `what` stay empty.
  void text(ControlLine control, int index, std::string caption, Field field, Text member) {
    ParamItem& item = add(ItemKind::Text, control, index, std::move(caption), std::move(field));
    item.text = std::move(member);
  }
  // Used for both Number and Check items. `what` is stored in English and translated later by
  // itemWhat. `text` stays empty.
  void number(ItemKind kind, ControlLine control, int index, std::string caption, std::string what,
              Field field, Number member) {
    ParamItem& item = add(kind, control, index, std::move(caption), std::move(field));
    item.what = std::move(what);
    item.number = std::move(member);
  }

 private:
  ParamItem& add(ItemKind kind, ControlLine control, int index, std::string caption, Field field) {
    ParamItem& item = items.emplace_back();
    item.line = static_cast<int>(items.size());
    item.kind = kind;
    item.control = control;
    item.index = index;
    item.caption = std::move(caption);
    item.field = std::move(field);
    return item;
  }
};

// Moving any call shifts the line of every later item. Traced: title 1, count 2, input values
// 3-12, output missing value 13, output values 14-23, condition count 24, condition c's name 25 +
// 3(c - 1) (condition 2: 28), removals 40-43, excluded observers 44-51, excluded stimuli 52-59,
// flags from 60. That makes 62 + 2 * kDisplayCount items.
std::vector<ParamItem> buildItems() {
  using C = ControlLine;
  Builder b;
  b.text(
      C::Title, 0, "Title / Description",
      [](AppContext& a) -> PageField& { return a.frmMain.intitle; },
      [](AnalysisState& s) -> std::string& { return s.vInTitle; });
  // One count for both scales; the output scale's box is the one read.
  b.number(
      ItemKind::Number, C::Responses, 0, "# of Responces",
      TABRIX_TRANSLATE_NOOP("Params", "the number of responses"),
      [](AppContext& a) -> PageField& { return a.frmMain.out.res; },
      [](AnalysisState& s) -> std::int16_t& { return s.vNumValues; });
  // `i` is captured by value, so each row keeps its own position in values and vIn.
  for (int i = 1; i <= 10; ++i) {
    b.text(
        C::InputScale, i, "Input scale",
        [i](AppContext& a) -> PageField& { return *a.frmMain.in.values[i - 1]; },
        [i](AnalysisState& s) -> std::string& { return s.vIn[i - 1]; });
  }
  // Index 0 on OutputScale, so paramCaption(OutputScale, 0) finds "Missing Value" and not a scale
  // value.
  b.text(
      C::OutputScale, 0, "Missing Value",
      [](AppContext& a) -> PageField& { return a.frmMain.out.mis; },
      [](AnalysisState& s) -> std::string& { return s.vOutMis; });
  for (int i = 1; i <= 10; ++i) {
    b.text(
        C::OutputScale, i, "Output scale",
        [i](AppContext& a) -> PageField& { return *a.frmMain.out.values[i - 1]; },
        [i](AnalysisState& s) -> std::string& { return s.vOut[i - 1]; });
  }
  b.number(
      ItemKind::Number, C::ConditionCount, 0, "# of Conditions",
      TABRIX_TRANSLATE_NOOP("Params", "the number of conditions"),
      [](AppContext& a) -> PageField& { return a.frmMain.conditions; },
      [](AnalysisState& s) -> std::int16_t& { return s.vNumConditions; });
  // The three rows of a condition share the control and the index c. paramCaption(Condition, c)
  // therefore returns the name row's caption, the first match.
  for (int c = 1; c <= 5; ++c) {
    const std::string n = "Condition " + decimalText(c);
    b.text(
        C::Condition, c, n, [c](AppContext& a) -> PageField& { return a.frmMain.con[c - 1].name; },
        [c](AnalysisState& s) -> std::string& { return s.vCon[c - 1].name; });
    b.text(
        C::Condition, c, n + " From",
        [c](AppContext& a) -> PageField& { return a.frmMain.con[c - 1].from; },
        [c](AnalysisState& s) -> std::string& { return s.vCon[c - 1].from; });
    b.text(
        C::Condition, c, n + " To",
        [c](AppContext& a) -> PageField& { return a.frmMain.con[c - 1].to; },
        [c](AnalysisState& s) -> std::string& { return s.vCon[c - 1].to; });
  }
  b.number(
      ItemKind::Number, C::Removals, 1, "# missing to remove observer",
      TABRIX_TRANSLATE_NOOP("Params", "the missing ratings that remove an observer"),
      [](AppContext& a) -> PageField& { return a.frmMain.rem1; },
      [](AnalysisState& s) -> std::int16_t& { return s.vRem1; });
  b.number(
      ItemKind::Number, C::Removals, 2, "# missing to remove stimulus",
      TABRIX_TRANSLATE_NOOP("Params", "the missing ratings that remove a stimulus"),
      [](AppContext& a) -> PageField& { return a.frmMain.rem2; },
      [](AnalysisState& s) -> std::int16_t& { return s.vRem2; });
  // The only removal kept as text, so a fraction such as "-.7" survives. A Number item would be
  // rounded to a 16-bit integer.
  b.text(
      C::Removals, 3, TABRIX_TRANSLATE_NOOP("MainForm", "Poor correlation with group"),
      [](AppContext& a) -> PageField& { return a.frmMain.rem3; },
      [](AnalysisState& s) -> std::string& { return s.vRem3; });
  b.number(
      ItemKind::Number, C::Removals, 4, "Poor range of ratings",
      TABRIX_TRANSLATE_NOOP("Params", "the range of ratings that removes an observer"),
      [](AppContext& a) -> PageField& { return a.frmMain.rem4; },
      [](AnalysisState& s) -> std::int16_t& { return s.vRem4; });
  for (int i = 1; i <= 8; ++i) {
    b.text(
        C::ExcludedObservers, i, "Observers to exclude",
        [i](AppContext& a) -> PageField& { return *a.frmMain.exob[i - 1]; },
        [i](AnalysisState& s) -> std::string& { return s.vExOb[i - 1]; });
  }
  for (int i = 1; i <= 8; ++i) {
    b.text(
        C::ExcludedStimuli, i, "Stimuli to exclude",
        [i](AppContext& a) -> PageField& { return *a.frmMain.exstim[i - 1]; },
        [i](AnalysisState& s) -> std::string& { return s.vExStim[i - 1]; });
  }
  for (int k = 1; k <= kDisplayCount; ++k) {
    b.number(
        ItemKind::Check, C::Flags, k, "Output Options",
        TABRIX_TRANSLATE_NOOP("Params", "the display flag of output section %1"),
        [k](AppContext& a) -> PageField& { return a.frmMain.display[k - 1].dis; },
        [k](AnalysisState& s) -> std::int16_t& { return s.vOutDis[k - 1]; });
    b.number(
        ItemKind::Check, C::Flags, k, "Output Options",
        TABRIX_TRANSLATE_NOOP("Params", "the save flag of output section %1"),
        [k](AppContext& a) -> PageField& { return a.frmMain.display[k - 1].sav; },
        [k](AnalysisState& s) -> std::int16_t& { return s.vOutSav[k - 1]; });
  }
  // Sits on the Flags line with index 0, after all the display rows.
  b.text(
      C::Flags, 0, TABRIX_TRANSLATE_NOOP("MainForm", "Threshold Correlation Coefficient"),
      [](AppContext& a) -> PageField& { return a.frmMain.scatterthresh; },
      [](AnalysisState& s) -> std::string& { return s.vScatterThresh; });
  // The PCA dialog's texts: an open dialog's unconfirmed texts are taken over; a dialog
  // created here only for reading holds the members' own values.
  b.text(
      C::Pca, 1, TABRIX_TRANSLATE_NOOP("MainForm", "# of Components to be Printed"),
      [](AppContext& a) -> PageField& { return pcaDialog(a).Text1; },
      [](AnalysisState& s) -> std::string& { return s.vComponents; });
  b.text(
      C::Pca, 2, TABRIX_TRANSLATE_NOOP("MainForm", "Minimum Eigenvalue"),
      [](AppContext& a) -> PageField& { return pcaDialog(a).Text2; },
      [](AnalysisState& s) -> std::string& { return s.vEigenvalue; });
  // Moves the vector out of the builder, which is discarded.
  return std::move(b.items);
}

}  // namespace

// The table is built on the first call and kept for the program's lifetime, so references into it
// stay valid.
const std::vector<ParamItem>& paramItems() {
  static const std::vector<ParamItem> items = buildItems();
  return items;
}

// A linear scan returning the first match. When nothing matches it returns a static empty string,
// so the returned reference never dangles. For example, (Removals, 3) gives "Poor correlation with
// group", and (DataFile, 0) gives empty because no row uses DataFile.
const std::string& paramCaption(ControlLine control, int index) {
  for (const ParamItem& item : paramItems()) {
    if (item.control == control && item.index == index) return item.caption;
  }
  static const std::string none;
  return none;
}

// The row captions are English, so the user's language comes from the MainForm context here.
std::string shownCaption(ControlLine control, int index) {
  return translateMarked("MainForm", paramCaption(control, index).c_str());
}

// Translates `what` in the Params context, then puts the index in for %1. The save flag of display
// 4 gives "the save flag of output section 4".
std::string itemWhat(const ParamItem& item) {
  return fillIn(translateMarked("Params", item.what.c_str()), {decimalText(item.index)});
}

}  // namespace tabrix::params
