#include "app/AppContext.h"

namespace tabrix {

AppContext::AppContext(Host& h) : host(h) {
  buildMainFields(frmMain);
  buildMissValFields(frmMissVal);
}

AppContext::~AppContext() = default;

Answer AppContext::msgBox(const std::string& text, BoxStyle style, const std::string& title,
                          const std::string& helpFile, int context) {
  st.msgText = text;
  st.msgStyle = style;
  st.msgTitle = title;
  st.msgHelpFile = helpFile;
  st.msgContext = static_cast<std::int16_t>(context);
  st.msgResponse =
      host.boxes.show(st.msgText, st.msgStyle, st.msgTitle, st.msgHelpFile, st.msgContext);
  return st.msgResponse;
}

void AppContext::paramError(const std::string& text) {
  msgBox(text, BoxStyle::Critical, "Tabrix Error", "DEMO.HLP", 1000);
}

void AppContext::setToolbarEnabled(int position, bool on) {
  std::string name = toolbarFieldName(position);
  if (!name.empty()) f(name).setEnabled(on);
}

std::string AppContext::programFolder() {
  return host.processes.ownFolder();
}

}  // namespace tabrix
