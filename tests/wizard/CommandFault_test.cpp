// SPDX-License-Identifier: GPL-3.0-or-later
// A fault inside a command: the command stops, a box says so, and the state, the page and
// the files are as they were before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/FileJournal.h"
#include "wizard/Wizard.h"
#include "wizard/WizardWalk.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

// The Output Options page, ready to go on to the Summary page. A handler on the status bar
// throws once armed: Forward fails after it has written the default parameter file.
struct FaultWalk : WizardWalk {
  bool armed = false;
  FaultWalk() {
    loadData();
    forward();
    fillOutputScale();
    forward();
    f("sbStatusBar").onChange([this] {
      if (armed) throw std::runtime_error("the status bar broke");
    });
    h.forgetBoxes();
  }
};

TEST(CommandFault, AFaultMidCommandPutsBackStateFilesAndPageAndShowsABox) {
  struct Case {
    const char* name;
    bool tbxBefore;
  };
  for (const Case c : {Case{"tbx there before", true}, Case{"no tbx before", false}}) {
    SCOPED_TRACE(c.name);
    FaultWalk w;
    if (c.tbxBefore) w.dir.write("RATE.tbx", "old parameters\r\n");
    const std::string statusBefore = w.text("sbStatusBar");
    const std::string summaryBefore = w.text("rtbSummary");
    const AnalysisState stBefore = w.app.st;
    w.armed = true;

    Outcome outcome = toolbarClick(w.app, ToolbarButton::Forward);

    EXPECT_TRUE(outcome.isFailed());
    ASSERT_EQ(w.h.boxes.size(), 1u);
    EXPECT_EQ(w.h.boxes[0].text, "The next page could not be shown.\nthe status bar broke");
    EXPECT_EQ(w.h.boxes[0].style, 16);
    EXPECT_EQ(w.h.boxes[0].title, "Tabrix Error");
    EXPECT_EQ(outcome.message, w.h.boxes[0].text);

    EXPECT_EQ(w.app.st.vFormNum, 2);
    EXPECT_EQ(w.app.st.vOutMis, stBefore.vOutMis);
    EXPECT_EQ(w.app.st.vOut, stBefore.vOut);
    EXPECT_TRUE(w.visible("fraOutput"));
    EXPECT_FALSE(w.visible("fraSummary"));
    EXPECT_TRUE(w.enabled("tbForward"));
    EXPECT_EQ(w.text("rtbSummary"), summaryBefore);
    EXPECT_EQ(w.text("sbStatusBar"), statusBefore);
    if (c.tbxBefore) {
      EXPECT_EQ(readFile(w.tbxPath()), "old parameters\r\n");
    } else {
      EXPECT_FALSE(fs::exists(w.tbxPath()));
    }
    // The earlier file's kept copy, written by the same command, goes as well.
    EXPECT_FALSE(fs::exists(w.tbxPath() + "~"));
    for (const auto& entry : fs::directory_iterator(w.dir.path())) {
      EXPECT_EQ(entry.path().string().find(".undo"), std::string::npos) << entry.path();
    }

    // Once the fault is gone the same command goes through.
    w.armed = false;
    EXPECT_TRUE(toolbarClick(w.app, ToolbarButton::Forward).isDone());
    EXPECT_EQ(w.app.st.vFormNum, 3);
    EXPECT_NE(readFile(w.tbxPath()), "old parameters\r\n");
  }
}

TEST(CommandFault, AFaultInANestedCommandPutsBackOnlyWhatItChanged) {
  WizardWalk w;
  w.loadData();
  const std::string dataBefore = w.app.st.vDataFileName;
  Outcome outer = w.app.command("outer", [&] {
    w.app.st.vInTitle = "kept";
    Outcome inner = w.app.command("The inner step failed.", [&] {
      w.app.st.vInTitle = "lost";
      w.app.st.vDataFileName = "lost";
      throw std::logic_error("inner fault");
    });
    EXPECT_TRUE(inner.isFailed());
  });
  EXPECT_TRUE(outer.isDone());
  EXPECT_EQ(w.app.st.vInTitle, "kept");
  EXPECT_EQ(w.app.st.vDataFileName, dataBefore);
  EXPECT_EQ(w.h.boxTexts(), (std::vector<std::string>{"The inner step failed.\ninner fault"}));
  EXPECT_EQ(w.app.journal(), nullptr);
}

}  // namespace
}  // namespace tabrix::test
