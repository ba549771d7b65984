// SPDX-License-Identifier: GPL-3.0-or-later
// Copying between the page fields and the analysis state, row by row of the parameter
// table, in its order. getParameters stops at the first text that is no 16-bit integer;
// putParameters at the first check value a box cannot hold.
#include <cstdint>

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "params/ParamRules.h"
#include "params/ParamTable.h"

namespace tabrix {

bool getParameters(AppContext& app) {
  for (const params::ParamItem& item : params::paramItems()) {
    const PageField& field = item.field(app);
    switch (item.kind) {
      case params::ItemKind::Text:
        item.text(app.st) = field.text();
        break;
      case params::ItemKind::Number: {
        const auto value = textToInt16(field.text());
        if (!value) return false;
        item.number(app.st) = *value;
        break;
      }
      case params::ItemKind::Check:
        item.number(app.st) = static_cast<std::int16_t>(field.checkState());
        break;
    }
  }
  return true;
}

bool putParameters(AppContext& app) {
  // Each text goes through the field's own rule: outres carries inres and the presets
  // along, a numeric-only field empties a text that is no number (the member keeps it).
  for (const params::ParamItem& item : params::paramItems()) {
    PageField& field = item.field(app);
    switch (item.kind) {
      case params::ItemKind::Text:
        field.setText(item.text(app.st));
        break;
      case params::ItemKind::Number:
        field.setText(decimalText(item.number(app.st)));
        break;
      case params::ItemKind::Check:
        if (!field.setCheck(item.number(app.st))) return false;
        break;
    }
  }
  return true;
}

}  // namespace tabrix
