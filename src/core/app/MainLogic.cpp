/*
 * Builds the fields of the main window and the missing-value dialog, then attaches the data page,
 * parameter rules, file commands, engine commands and wizard to this object. The other methods are
 * small services for them: message boxes shown through the host, enabling a toolbar button by its
 * position, and the program's folder.
 */
#include "app/MainLogic.h"

#include "data/DataPage.h"
#include "engine/EngineCommands.h"
#include "paramfile/FileCommands.h"
#include "params/ParamRules.h"
#include "wizard/Wizard.h"

namespace tabrix {

MainLogic::MainLogic(Host& h) : host(h) {
  buildMainFields(frmMain);
  buildMissValFields(frmMissVal);
  attachDataPage(*this);
  attachParamRules(*this);
  attachFileCommands(*this);
  attachEngineCommands(*this);
  attachWizard(*this);
}

MainLogic::~MainLogic() = default;

int MainLogic::msgBox(const std::string& text, int style, const std::string& title,
                      const std::string& helpFile, int context) {
  st.msgText = text;
  st.msgStyle = style;
  st.msgTitle = title;
  st.msgHelpFile = helpFile;
  // The context is narrowed to 16 bits, so only values in -32768..32767 pass through unchanged.
  st.msgContext = static_cast<std::int16_t>(context);
  st.msgResponse =
      host.boxes.show(st.msgText, st.msgStyle, st.msgTitle, st.msgHelpFile, st.msgContext);
  return st.msgResponse;
}

void MainLogic::paramError(const std::string& text) {
  msgBox(text, kCritical, "Tabrix Error", "DEMO.HLP", 1000);
}

void MainLogic::setToolbarEnabled(int position, bool on) {
  std::string name = toolbarFieldName(position);
  // Separator positions 3 and 6 give an empty name and are skipped, as is any position with no
  // field name.
  if (!name.empty()) f(name).setEnabled(on);
}

std::string MainLogic::programFolder() {
  return host.processes.ownFolder();
}

}  // namespace tabrix
