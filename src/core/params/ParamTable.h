// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run parameters, one row per item of the parameter file: the page field it is typed
// into, the member of the analysis state that keeps it, its kind, its line in the parameter
// file, the control file line it goes to, and the page's name for it. Copying between page
// and state, the parameter file's reader and writer and the pre-run check's names for the
// control file's lines all go over this table, so a new parameter is one new row.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/AnalysisState.h"

namespace tabrix {

class AppContext;
class PageField;

namespace params {

enum class ItemKind {
  Text,    // written in double quotes; copied as the field's text
  Number,  // a 16-bit integer, bare; read from the field's text, rounded half to even
  Check,   // a check box's state (0, 1 or 2), bare
};

// The control file's lines (or runs of lines), in the order the writer lays them out.
enum class ControlLine {
  Title,
  DataFile,  // the counts, the unit, the data file's name and its format: four lines
  Responses,
  OutputScale,
  InputScale,
  ConditionCount,
  Condition,      // one line per condition written
  StimulusNames,  // one line per stimulus, or NO NAMES
  Removals,
  ExcludedObservers,
  ExcludedStimuli,
  Pca,
  Flags,        // the display flags and the threshold
  SavedOutput,  // the saved-output file's name
};
inline constexpr int kControlLineKinds = static_cast<int>(ControlLine::SavedOutput) + 1;

// The page's name for a control line, as a message about that line says it, in the user's
// language; a condition's line is named "Condition " and its number.
std::string controlLineCaption(ControlLine line, int index = 0);

struct ParamItem {
  int line = 0;  // the parameter file's line, from 1
  ItemKind kind = ItemKind::Text;
  ControlLine control = ControlLine::Title;
  int index = 0;        // the value, condition or display the item belongs to (from 1); 0: none
  std::string caption;  // the page's name for the field, as its label says it
  // For an integer item: what it holds, for a message about its line (itemWhat): an English
  // text marked for translation, %1 standing for `index`.
  std::string what;
  // The page field; the PCA dialog's fields create the dialog hidden when it does not exist.
  std::function<PageField&(AppContext&)> field;
  // The state member: `text` for a Text item, `number` for the others.
  std::function<std::string&(AnalysisState&)> text;
  std::function<std::int16_t&(AnalysisState&)> number;
};

// Every item in parameter file order: row k is line k + 1.
const std::vector<ParamItem>& paramItems();
// The caption of the first item on a control line with that index (empty when none).
const std::string& paramCaption(ControlLine control, int index);
// The same caption in the user's language, for a message (the row's caption is marked).
std::string shownCaption(ControlLine control, int index);
// What an integer item holds, in the user's language ("the display flag of output section 4").
std::string itemWhat(const ParamItem& item);

// Calls visit(item, member) for every item in file order, with the member as a std::string
// or a std::int16_t, const when the state is.
template <typename State, typename Visit>
void forEachParam(State& st, Visit&& visit) {
  auto& mutableState = const_cast<AnalysisState&>(static_cast<const AnalysisState&>(st));
  for (const ParamItem& item : paramItems()) {
    if (item.kind == ItemKind::Text) {
      if constexpr (std::is_const_v<State>)
        visit(item, static_cast<const std::string&>(item.text(mutableState)));
      else
        visit(item, item.text(mutableState));
    } else {
      if constexpr (std::is_const_v<State>)
        visit(item, static_cast<const std::int16_t&>(item.number(mutableState)));
      else
        visit(item, item.number(mutableState));
    }
  }
}

}  // namespace params
}  // namespace tabrix
