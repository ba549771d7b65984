// The editing rules of the Input Parameters page: the two counts kept equal with their
// preset buttons, the presets themselves, and the fields that only ever hold a number.
#include "params/ParamRules.h"

#include <vector>

#include "app/AppContext.h"
#include "app/NumericText.h"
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
  for (const char* side : {"in", "out"}) {
    for (const auto& p : kPresets) {
      // A count is compared as a double, so "5.0" offers the presets of 5.
      bool on = countText.empty() || (value && *value == p.count);
      app.f(std::string(side) + p.key).setEnabled(on);
    }
  }
}

// Change of one count: the partner follows, then the presets; a non-numeric count is
// emptied, whose own Change empties the partner and offers every preset.
void countChanged(AppContext& app, const char* self, const char* partner) {
  PageField& count = app.f(self);
  app.f(partner).setText(count.text());
  // Read the text again: the partner's nested Change may have emptied this count.
  const std::string text = count.text();
  if (!text.empty() && !isNumeric(text)) {
    count.setText("");
    return;
  }
  setPresetButtons(app, text);
}

void countLostFocus(AppContext& app, const char* self) {
  const std::string text = app.f(self).text();
  if (text.empty()) return;
  auto value = numericValue(text);
  if (!value) {
    app.paramError("# of responses can only contain an integer value");
    app.f("inres").setText("");
    app.f("outres").setText("");
    return;
  }
  if (*value < 5 || *value > 10) {
    app.paramError("# of responses must be within the range of 5 - 10");
  }
}

void applyPreset(AppContext& app, const char* side, const params::Preset& p) {
  for (int i = 1; i <= 10; ++i) {
    std::string text = i <= p.filled ? decimalText(p.values[i - 1]) : std::string();
    app.f(params::numbered(side, i)).setText(text);
  }
}

void attachScaleRules(AppContext& app) {
  app.f("inres").onChange([&app] { countChanged(app, "inres", "outres"); });
  app.f("outres").onChange([&app] { countChanged(app, "outres", "inres"); });
  app.f("inres").onLostFocus([&app] { countLostFocus(app, "inres"); });
  app.f("outres").onLostFocus([&app] { countLostFocus(app, "outres"); });
  for (const char* side : {"in", "out"}) {
    for (int i = 1; i <= 10; ++i) {
      PageField& value = app.f(params::numbered(side, i));
      value.onChange([&value] { keepNumeric(value); });
    }
    for (const auto& p : kPresets) {
      app.f(std::string(side) + p.key).onClick([&app, side, &p] { applyPreset(app, side, p); });
    }
  }
}

void attachConditionRules(AppContext& app) {
  std::vector<PageField*> numericOnly = {&app.f("conditions"), &app.f("rem1"), &app.f("rem2"),
                                         &app.f("rem4")};
  for (int c = 1; c <= 5; ++c) {
    numericOnly.push_back(&app.f(params::conField(c, "from")));
    numericOnly.push_back(&app.f(params::conField(c, "to")));
  }
  for (PageField* field : numericOnly) field->onChange([field] { keepNumeric(*field); });
  // Texts of one or two characters stay, so "-.7" can be typed a character at a time.
  PageField& rem3 = app.f("rem3");
  rem3.onChange([&rem3] {
    if (rem3.text().size() >= 3) keepNumeric(rem3);
  });
}

}  // namespace

Outcome ExampleCommand(AppContext& app) {
  return app.command("The example could not be filled in.", [&app] { LoadExample(app); });
}

void attachParamRules(AppContext& app) {
  attachScaleRules(app);
  attachConditionRules(app);
  // The outcomes were shown in their boxes.
  app.f("btnReset").onClick([&app] {
    (void)app.command("The parameters could not be cleared.", [&app] { ResetParameters(app); });
  });
  app.f("btnSample").onClick([&app] { (void)ExampleCommand(app); });
  app.f("btnPCA").onClick([&app] {
    (void)app.command("The PCA options could not be shown.", [&app] { showPcaDialog(app); });
  });
}

}  // namespace tabrix
