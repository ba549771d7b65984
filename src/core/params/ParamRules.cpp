// SPDX-License-Identifier: GPL-3.0-or-later
// The editing rules of the Input Parameters page: the two counts kept equal with their
// preset buttons, the presets themselves, and the fields that only ever hold a number.
#include "params/ParamRules.h"

#include <vector>

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "app/Translate.h"
#include "params/ParamFields.h"

namespace tabrix {

namespace params {

const Preset kPresets[6] = {
    {"04", 5, {0, 1, 2, 3, 4}, 5},
    {"09", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
    {"110", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
    {"15", 5, {1, 2, 3, 4, 5}, 5},
    {"33", 6, {-3, -2, -1, 1, 2, 3}, 6},
    {"55", 10, {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}, 10},
};

}  // namespace params

namespace {

using params::kPresets;

// Empties a field whose text does not read as a number. Emptying raises Change again,
// which finds the empty text and sets it again without effect.
void keepNumeric(PageField& field) {
  if (!field.text().empty() && !isNumeric(field.text())) field.setText("");
}

// The preset buttons of both scales offered for a count text; an empty text offers all.
void setPresetButtons(AppContext& app, const std::string& countText) {
  auto value = numericValue(countText);
  for (ScaleFields* scale : {&app.frmMain.in, &app.frmMain.out}) {
    for (int i = 0; i < 6; ++i) {
      // A count is compared as a double, so "5.0" offers the presets of 5.
      bool on = countText.empty() || (value && *value == kPresets[i].count);
      scale->presets[i]->setEnabled(on);
    }
  }
}

// Change of one count: the partner follows, then the presets; a non-numeric count is
// emptied, whose own Change empties the partner and offers every preset.
void countChanged(AppContext& app, PageField& count, PageField& partner) {
  partner.setText(count.text());
  // Read the text again: the partner's nested Change may have emptied this count.
  const std::string text = count.text();
  if (!text.empty() && !isNumeric(text)) {
    count.setText("");
    return;
  }
  setPresetButtons(app, text);
}

void countLostFocus(AppContext& app, const PageField& count) {
  const std::string text = count.text();
  if (text.empty()) return;
  auto value = numericValue(text);
  if (!value) {
    app.paramError(translate("Params", "# of responses can only contain an integer value"));
    app.frmMain.in.res.setText("");
    app.frmMain.out.res.setText("");
    return;
  }
  if (*value < 5 || *value > 10) {
    app.paramError(translate("Params", "# of responses must be within the range of 5 - 10"));
  }
}

void applyPreset(ScaleFields& scale, const params::Preset& p) {
  for (int i = 1; i <= 10; ++i) {
    std::string text = i <= p.filled ? decimalText(p.values[i - 1]) : std::string();
    scale.values[i - 1]->setText(text);
  }
}

void attachScaleRules(AppContext& app) {
  ScaleFields& in = app.frmMain.in;
  ScaleFields& out = app.frmMain.out;
  in.res.onChange([&app, &in, &out] { countChanged(app, in.res, out.res); });
  out.res.onChange([&app, &in, &out] { countChanged(app, out.res, in.res); });
  in.res.onLostFocus([&app, &in] { countLostFocus(app, in.res); });
  out.res.onLostFocus([&app, &out] { countLostFocus(app, out.res); });
  for (ScaleFields* scale : {&in, &out}) {
    for (PageField* value : scale->values) value->onChange([value] { keepNumeric(*value); });
    for (int i = 0; i < 6; ++i) {
      const params::Preset& p = kPresets[i];
      scale->presets[i]->onClick([scale, &p] { applyPreset(*scale, p); });
    }
  }
}

void attachConditionRules(AppContext& app) {
  MainForm& form = app.frmMain;
  std::vector<PageField*> numericOnly = {&form.conditions, &form.rem1, &form.rem2, &form.rem4};
  for (ConditionFields& c : form.con) {
    numericOnly.push_back(&c.from);
    numericOnly.push_back(&c.to);
  }
  for (PageField* field : numericOnly) field->onChange([field] { keepNumeric(*field); });
  // Texts of one or two characters stay, so "-.7" can be typed a character at a time.
  PageField& rem3 = form.rem3;
  rem3.onChange([&rem3] {
    if (rem3.text().size() >= 3) keepNumeric(rem3);
  });
}

}  // namespace

Outcome exampleCommand(AppContext& app) {
  return app.command(translate("Params", "The example could not be filled in."),
                     [&app] { loadExample(app); });
}

void attachParamRules(AppContext& app) {
  attachScaleRules(app);
  attachConditionRules(app);
  // The outcomes were shown in their boxes.
  app.frmMain.btnReset.onClick([&app] {
    (void)app.command(translate("Params", "The parameters could not be cleared."),
                      [&app] { resetParameters(app); });
  });
  app.frmMain.btnSample.onClick([&app] { (void)exampleCommand(app); });
  app.frmMain.btnPCA.onClick([&app] {
    (void)app.command(translate("Params", "The PCA options could not be shown."),
                      [&app] { showPcaDialog(app); });
  });
}

}  // namespace tabrix
