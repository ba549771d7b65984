// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window's logic over the scripted host, with a small data file in a temporary
// folder and helpers that act as the user does on the wizard's pages.
#include <string>

#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/TestFiles.h"

namespace tabrix::test {

struct WizardWalk {
  TempDir dir;
  FakeHost h;
  MainLogic app{h.host()};

  PageField& f(const std::string& name) { return app.frmMain[name]; }
  const std::string& text(const std::string& name) { return app.frmMain[name].text(); }
  bool visible(const std::string& name) { return app.frmMain[name].visible(); }
  bool enabled(const std::string& name) { return app.frmMain[name].enabled(); }

  // 3 observers (lines) x 4 stimuli, tab-delimited, ratings 1 to 10 with one missing.
  std::string dataPath() { return dir.path() + "RATE.txt"; }

  // The Data page as the user works it: the missing value, then the open dialog.
  void loadData() {
    dir.write("RATE.txt", "1\t5\t10\t-1\r\n2\t6\t9\t4\r\n3\t7\t8\t5\r\n");
    f("missingValue").type("-1");
    h.openAnswers.push_back(dataPath());
    f("btnOpenData").click();
  }

  void forward() { f("tbForward").click(); }
  void back() { f("tbBack").click(); }

  // What the data's defaults leave open for the Summary page: the output scale.
  void fillOutputScale() {
    for (int i = 1; i <= 10; ++i) f("out" + std::to_string(i)).setText(std::to_string(i));
    f("outmis").setText("-1");
  }

  // The whole road to the Summary page with the data's defaults and an output scale; the
  // boxes shown on the way are forgotten.
  void toSummary() {
    loadData();
    forward();
    fillOutputScale();
    forward();
    forward();
    h.forgetBoxes();
  }

  std::string tbxPath() { return dir.path() + "RATE.tbx"; }
};

}  // namespace tabrix::test
