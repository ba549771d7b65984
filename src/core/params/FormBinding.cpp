// Copying between the page fields and the analysis state, pair by pair in one fixed
// order. GetParameters stops at the first text that is no 16-bit integer; PutParameters
// at the first check value a box cannot hold.
#include <cstdint>

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "params/ParamFields.h"
#include "params/ParamRules.h"

namespace tabrix {

namespace {

bool readInt16(const PageField& field, std::int16_t& member) {
  auto value = textToInt16(field.text());
  if (!value) return false;
  member = *value;
  return true;
}

}  // namespace

bool GetParameters(AppContext& app) {
  AnalysisState& st = app.st;
  st.vInTitle = app.f("intitle").text();
  if (!readInt16(app.f("outres"), st.vNumValues)) return false;
  for (int i = 1; i <= 10; ++i) st.vIn[i - 1] = app.f(params::numbered("in", i)).text();
  st.vOutMis = app.f("outmis").text();
  for (int i = 1; i <= 10; ++i) st.vOut[i - 1] = app.f(params::numbered("out", i)).text();
  if (!readInt16(app.f("conditions"), st.vNumConditions)) return false;
  for (int c = 1; c <= 5; ++c) {
    st.vCon[c - 1].name = app.f(params::conField(c, "name")).text();
    st.vCon[c - 1].from = app.f(params::conField(c, "from")).text();
    st.vCon[c - 1].to = app.f(params::conField(c, "to")).text();
  }
  if (!readInt16(app.f("rem1"), st.vRem1)) return false;
  if (!readInt16(app.f("rem2"), st.vRem2)) return false;
  st.vRem3 = app.f("rem3").text();
  if (!readInt16(app.f("rem4"), st.vRem4)) return false;
  for (int i = 1; i <= 8; ++i) st.vExOb[i - 1] = app.f(params::numbered("exob", i)).text();
  for (int i = 1; i <= 8; ++i) st.vExStim[i - 1] = app.f(params::numbered("exstim", i)).text();
  for (int k = 1; k <= 19; ++k) {
    st.vOutDis[k - 1] =
        static_cast<std::int16_t>(app.f(params::numbered("outdis", k)).checkState());
    st.vOutSav[k - 1] =
        static_cast<std::int16_t>(app.f(params::numbered("outsav", k)).checkState());
  }
  st.vScatterThresh = app.f("scatterthresh").text();
  // An open dialog's unconfirmed texts are taken over; a dialog created here only for
  // reading holds the members' own values.
  FieldRegistry& pca = pcaDialog(app);
  st.vComponents = pca["Text1"].text();
  st.vEigenvalue = pca["Text2"].text();
  return true;
}

bool PutParameters(AppContext& app) {
  const AnalysisState& st = app.st;
  // Each text goes through the field's own rule: outres carries inres and the presets
  // along, a numeric-only field empties a text that is no number (the member keeps it).
  app.f("intitle").setText(st.vInTitle);
  app.f("outres").setText(decimalText(st.vNumValues));
  for (int i = 1; i <= 10; ++i) app.f(params::numbered("in", i)).setText(st.vIn[i - 1]);
  app.f("outmis").setText(st.vOutMis);
  for (int i = 1; i <= 10; ++i) app.f(params::numbered("out", i)).setText(st.vOut[i - 1]);
  app.f("conditions").setText(decimalText(st.vNumConditions));
  for (int c = 1; c <= 5; ++c) {
    app.f(params::conField(c, "name")).setText(st.vCon[c - 1].name);
    app.f(params::conField(c, "from")).setText(st.vCon[c - 1].from);
    app.f(params::conField(c, "to")).setText(st.vCon[c - 1].to);
  }
  app.f("rem1").setText(decimalText(st.vRem1));
  app.f("rem2").setText(decimalText(st.vRem2));
  app.f("rem3").setText(st.vRem3);
  app.f("rem4").setText(decimalText(st.vRem4));
  for (int i = 1; i <= 8; ++i) app.f(params::numbered("exob", i)).setText(st.vExOb[i - 1]);
  for (int i = 1; i <= 8; ++i) app.f(params::numbered("exstim", i)).setText(st.vExStim[i - 1]);
  for (int k = 1; k <= 19; ++k) {
    if (!app.f(params::numbered("outdis", k)).setCheck(st.vOutDis[k - 1])) return false;
    if (!app.f(params::numbered("outsav", k)).setCheck(st.vOutSav[k - 1])) return false;
  }
  app.f("scatterthresh").setText(st.vScatterThresh);
  FieldRegistry& pca = pcaDialog(app);
  pca["Text1"].setText(st.vComponents);
  pca["Text2"].setText(st.vEigenvalue);
  return true;
}

}  // namespace tabrix
