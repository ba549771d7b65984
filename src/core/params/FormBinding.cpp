// SPDX-License-Identifier: GPL-3.0-or-later
// Copying between the page fields and the analysis state, pair by pair in one fixed
// order. getParameters stops at the first text that is no 16-bit integer; putParameters
// at the first check value a box cannot hold.
#include <cstdint>

#include "app/AppContext.h"
#include "app/NumericText.h"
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

bool getParameters(AppContext& app) {
  AnalysisState& st = app.st;
  MainForm& form = app.frmMain;
  st.vInTitle = form.intitle.text();
  if (!readInt16(form.out.res, st.vNumValues)) return false;
  for (int i = 0; i < 10; ++i) st.vIn[i] = form.in.values[i]->text();
  st.vOutMis = form.out.mis.text();
  for (int i = 0; i < 10; ++i) st.vOut[i] = form.out.values[i]->text();
  if (!readInt16(form.conditions, st.vNumConditions)) return false;
  for (int c = 0; c < 5; ++c) {
    st.vCon[c].name = form.con[c].name.text();
    st.vCon[c].from = form.con[c].from.text();
    st.vCon[c].to = form.con[c].to.text();
  }
  if (!readInt16(form.rem1, st.vRem1)) return false;
  if (!readInt16(form.rem2, st.vRem2)) return false;
  st.vRem3 = form.rem3.text();
  if (!readInt16(form.rem4, st.vRem4)) return false;
  for (int i = 0; i < 8; ++i) st.vExOb[i] = form.exob[i]->text();
  for (int i = 0; i < 8; ++i) st.vExStim[i] = form.exstim[i]->text();
  for (int k = 0; k < kDisplayCount; ++k) {
    st.vOutDis[k] = static_cast<std::int16_t>(form.display[k].dis.checkState());
    st.vOutSav[k] = static_cast<std::int16_t>(form.display[k].sav.checkState());
  }
  st.vScatterThresh = form.scatterthresh.text();
  // An open dialog's unconfirmed texts are taken over; a dialog created here only for
  // reading holds the members' own values.
  PcaForm& pca = pcaDialog(app);
  st.vComponents = pca.Text1.text();
  st.vEigenvalue = pca.Text2.text();
  return true;
}

bool putParameters(AppContext& app) {
  const AnalysisState& st = app.st;
  MainForm& form = app.frmMain;
  // Each text goes through the field's own rule: outres carries inres and the presets
  // along, a numeric-only field empties a text that is no number (the member keeps it).
  form.intitle.setText(st.vInTitle);
  form.out.res.setText(decimalText(st.vNumValues));
  for (int i = 0; i < 10; ++i) form.in.values[i]->setText(st.vIn[i]);
  form.out.mis.setText(st.vOutMis);
  for (int i = 0; i < 10; ++i) form.out.values[i]->setText(st.vOut[i]);
  form.conditions.setText(decimalText(st.vNumConditions));
  for (int c = 0; c < 5; ++c) {
    form.con[c].name.setText(st.vCon[c].name);
    form.con[c].from.setText(st.vCon[c].from);
    form.con[c].to.setText(st.vCon[c].to);
  }
  form.rem1.setText(decimalText(st.vRem1));
  form.rem2.setText(decimalText(st.vRem2));
  form.rem3.setText(st.vRem3);
  form.rem4.setText(decimalText(st.vRem4));
  for (int i = 0; i < 8; ++i) form.exob[i]->setText(st.vExOb[i]);
  for (int i = 0; i < 8; ++i) form.exstim[i]->setText(st.vExStim[i]);
  for (int k = 0; k < kDisplayCount; ++k) {
    if (!form.display[k].dis.setCheck(st.vOutDis[k])) return false;
    if (!form.display[k].sav.setCheck(st.vOutSav[k])) return false;
  }
  form.scatterthresh.setText(st.vScatterThresh);
  PcaForm& pca = pcaDialog(app);
  pca.Text1.setText(st.vComponents);
  pca.Text2.setText(st.vEigenvalue);
  return true;
}

}  // namespace tabrix
