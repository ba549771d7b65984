// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window's logic over the scripted host, with helpers for the parameter pages.
#include <string>
#include <vector>

#include "root/MainLogic.h"
#include "support/FakeHost.h"

namespace tabrix::test {

struct ParamsPage {
  FakeHost h;
  MainLogic app{h.host()};

  PageField& f(const std::string& name) { return app.frmMain[name]; }
  const std::string& text(const std::string& name) { return app.frmMain[name].text(); }

  // Names of the twelve preset buttons that are enabled, input first.
  std::vector<std::string> enabledPresets() {
    std::vector<std::string> on;
    for (const char* side : {"in", "out"}) {
      for (const char* key : {"04", "09", "110", "15", "33", "55"}) {
        std::string name = std::string(side) + key;
        if (app.frmMain[name].enabled()) on.push_back(name);
      }
    }
    return on;
  }

  // A page that passes every check: the example plus the missing value the import sets.
  void fillComplete() {
    app.frmMain["inmis"].setText("9999");
    app.frmMain["btnSample"].setVisible(true);
    app.frmMain["btnSample"].click();
  }
};

}  // namespace tabrix::test
