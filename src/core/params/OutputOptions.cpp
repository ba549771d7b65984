// The Output Options defaults (ResetParameters), the PCA options dialog and the built-in
// example.
#include "app/AppContext.h"
#include "app/NumericText.h"
#include "params/ParamFields.h"
#include "params/ParamRules.h"

namespace tabrix {

namespace {

void setOutputDefaults(AppContext& app) {
  for (int k = 1; k <= 19; ++k) app.f(params::numbered("outdis", k)).setCheck(displayDefault(k));
  // The twelve disabled save boxes keep whatever a parameter file gave them.
  for (int k : params::kEnabledSaves) app.f(params::numbered("outsav", k)).setCheck(0);
  app.f("scatterthresh").setText(".9");
}

// OK: store both texts, then the dialog goes away. The registry is still running this
// Click, so it is parked rather than freed here.
void pcaOk(AppContext& app, FieldRegistry& dialog) {
  if (app.frmPCA.get() != &dialog) return;  // a dialog already closed
  app.st.vComponents = dialog["Text1"].text();
  app.st.vEigenvalue = dialog["Text2"].text();
  app.host.windows.pcaDialogDestroyed();
  app.frmPCAClosed = std::move(app.frmPCA);
}

// The members keep their values until OK.
void pcaClear(FieldRegistry& dialog) {
  dialog["Text1"].setText("");
  dialog["Text2"].setText("");
  dialog["Text1"].setFocus();
}

}  // namespace

void ResetParameters(AppContext& app) {
  app.f("intitle").setText("");
  app.f("inres").setText("");
  for (int i = 1; i <= 10; ++i) app.f(params::numbered("in", i)).setText("");
  for (int i = 1; i <= 10; ++i) app.f(params::numbered("out", i)).setText("");
  app.f("outres").setText("");
  app.f("outmis").setText("");

  for (int i = 1; i <= 4; ++i) app.f(params::numbered("rem", i)).setText("");
  for (int i = 1; i <= 8; ++i) app.f(params::numbered("exob", i)).setText("");
  for (int i = 1; i <= 8; ++i) app.f(params::numbered("exstim", i)).setText("");

  setOutputDefaults(app);

  app.f("conditions").setText("");
  for (int c = 1; c <= 5; ++c) app.f(params::conField(c, "name")).setText("");
  for (int c = 1; c <= 5; ++c) app.f(params::conField(c, "to")).setText("");
  for (int c = 1; c <= 5; ++c) app.f(params::conField(c, "from")).setText("");
}

void LoadExample(AppContext& app) {
  app.f("intitle").setText("Tabrix Sample");
  app.f("inres").setText("10");
  for (int i = 1; i <= 10; ++i) app.f(params::numbered("in", i)).setText(decimalText(i - 1));
  for (int i = 1; i <= 10; ++i) app.f(params::numbered("out", i)).setText(decimalText(i));
  app.f("outres").setText("10");
  app.f("outmis").setText("-1");
  const char* removal[4] = {"5", "5", "-.7", "2"};
  for (int i = 1; i <= 4; ++i) app.f(params::numbered("rem", i)).setText(removal[i - 1]);
  for (int i = 1; i <= 8; ++i) app.f(params::numbered("exob", i)).setText("");
  for (int i = 1; i <= 8; ++i) app.f(params::numbered("exstim", i)).setText("");

  setOutputDefaults(app);

  app.f("conditions").setText("3");
  const char* names[5] = {"baseline", "MIXPRE", "MIXPOST", "", ""};
  const char* from[5] = {"1", "11", "25", "", ""};
  const char* to[5] = {"10", "24", "35", "", ""};
  for (int c = 1; c <= 5; ++c) app.f(params::conField(c, "name")).setText(names[c - 1]);
  for (int c = 1; c <= 5; ++c) app.f(params::conField(c, "from")).setText(from[c - 1]);
  for (int c = 1; c <= 5; ++c) app.f(params::conField(c, "to")).setText(to[c - 1]);
}

FieldRegistry& pcaDialog(AppContext& app) {
  if (app.frmPCA) return *app.frmPCA;
  // No handler of a dialog closed earlier can be running now.
  app.frmPCAClosed.reset();
  app.frmPCA = std::make_unique<FieldRegistry>("frmPCA", "PCA Options");
  FieldRegistry& d = *app.frmPCA;
  buildPcaFields(d);
  d["Text1"].setText(app.st.vComponents);
  d["Text2"].setText(app.st.vEigenvalue);
  d["Command1"].onClick([&app, &d] { pcaOk(app, d); });
  d["Command2"].onClick([&d] { pcaClear(d); });
  return d;
}

void showPcaDialog(AppContext& app) {
  FieldRegistry& d = pcaDialog(app);
  app.host.windows.showPcaDialog(d);
}

void closePcaDialog(AppContext& app) {
  if (!app.frmPCA) return;
  app.host.windows.pcaDialogDestroyed();
  // Parked like OK, in case the window's close arrives from inside one of its handlers.
  app.frmPCAClosed = std::move(app.frmPCA);
}

}  // namespace tabrix
