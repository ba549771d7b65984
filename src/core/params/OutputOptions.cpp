// SPDX-License-Identifier: GPL-3.0-or-later
// The Output Options defaults (resetParameters), the PCA options dialog and the built-in
// example.
#include <array>

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "params/ParamFields.h"
#include "params/ParamRules.h"

namespace tabrix {

namespace {

void setOutputDefaults(AppContext& app) {
  MainForm& form = app.frmMain;
  for (int k = 1; k <= kDisplayCount; ++k) form.display[k - 1].dis.setCheck(displayDefault(k));
  // The disabled save boxes keep whatever a parameter file gave them.
  for (const DisplayRow& d : kDisplays)
    if (d.savable) form.display[d.number - 1].sav.setCheck(0);
  form.scatterthresh.setText(".9");
}

// OK: store both texts, then the dialog goes away. The registry is still running this
// Click, so it is parked rather than freed here.
void pcaOk(AppContext& app, PcaForm& dialog) {
  if (app.frmPCA.get() != &dialog) return;  // a dialog already closed
  app.st.vComponents = dialog.Text1.text();
  app.st.vEigenvalue = dialog.Text2.text();
  app.host.windows.pcaDialogDestroyed();
  app.frmPCAClosed = std::move(app.frmPCA);
}

// The members keep their values until OK.
void pcaClear(PcaForm& dialog) {
  dialog.Text1.setText("");
  dialog.Text2.setText("");
  dialog.Text1.setFocus();
}

// The texts of a list of fields, in order.
void setTexts(const std::array<PageField*, 8>& fields, const char* text) {
  for (PageField* field : fields) field->setText(text);
}

}  // namespace

void resetParameters(AppContext& app) {
  MainForm& form = app.frmMain;
  form.intitle.setText("");
  form.in.res.setText("");
  for (PageField* value : form.in.values) value->setText("");
  for (PageField* value : form.out.values) value->setText("");
  form.out.res.setText("");
  form.out.mis.setText("");

  for (PageField* rem : {&form.rem1, &form.rem2, &form.rem3, &form.rem4}) rem->setText("");
  setTexts(form.exob, "");
  setTexts(form.exstim, "");

  setOutputDefaults(app);

  form.conditions.setText("");
  for (ConditionFields& c : form.con) c.name.setText("");
  for (ConditionFields& c : form.con) c.to.setText("");
  for (ConditionFields& c : form.con) c.from.setText("");
}

void loadExample(AppContext& app) {
  MainForm& form = app.frmMain;
  form.intitle.setText("Tabrix Sample");
  form.in.res.setText("10");
  for (int i = 0; i < 10; ++i) form.in.values[i]->setText(decimalText(i));
  for (int i = 0; i < 10; ++i) form.out.values[i]->setText(decimalText(i + 1));
  form.out.res.setText("10");
  form.out.mis.setText("-1");
  form.rem1.setText("5");
  form.rem2.setText("5");
  form.rem3.setText("-.7");
  form.rem4.setText("2");
  setTexts(form.exob, "");
  setTexts(form.exstim, "");

  setOutputDefaults(app);

  form.conditions.setText("3");
  const char* names[5] = {"baseline", "MIXPRE", "MIXPOST", "", ""};
  const char* from[5] = {"1", "11", "25", "", ""};
  const char* to[5] = {"10", "24", "35", "", ""};
  for (int c = 0; c < 5; ++c) form.con[c].name.setText(names[c]);
  for (int c = 0; c < 5; ++c) form.con[c].from.setText(from[c]);
  for (int c = 0; c < 5; ++c) form.con[c].to.setText(to[c]);
}

PcaForm& pcaDialog(AppContext& app) {
  if (app.frmPCA) return *app.frmPCA;
  // No handler of a dialog closed earlier can be running now.
  app.frmPCAClosed.reset();
  app.frmPCA = std::make_unique<PcaForm>();
  PcaForm& d = *app.frmPCA;
  d.Text1.setText(app.st.vComponents);
  d.Text2.setText(app.st.vEigenvalue);
  d.Command1.onClick([&app, &d] { pcaOk(app, d); });
  d.Command2.onClick([&d] { pcaClear(d); });
  return d;
}

void showPcaDialog(AppContext& app) {
  PcaForm& d = pcaDialog(app);
  app.host.windows.showPcaDialog(d);
}

void closePcaDialog(AppContext& app) {
  if (!app.frmPCA) return;
  app.host.windows.pcaDialogDestroyed();
  // Parked like OK, in case the window's close arrives from inside one of its handlers.
  app.frmPCAClosed = std::move(app.frmPCA);
}

}  // namespace tabrix
