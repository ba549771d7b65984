#include "engine/EngineRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineCommands.h"
#include "wizard/WizardWalk.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

// A whole analysis up to the Summary page, with a scripted engine behind the host.
struct RunFixture : ::testing::Test {
  WizardWalk w;
  std::vector<int> exitCodes{259, 259, 0};  // polled in turn; the last one repeats
  std::size_t polls = 0;
  std::string engineErrors;
  bool engineWritesSav = false;

  void SetUp() override {
    w.toSummary();
    ASSERT_EQ(w.app.st.vFormNum, 3);
    w.h.onStart = [this](const StartRequest& r) {
      std::ofstream(r.stdoutFile, std::ios::binary) << "report of " << r.stdinFile << "\n";
      if (!r.stderrFile.empty()) std::ofstream(r.stderrFile) << engineErrors;
      if (engineWritesSav) std::ofstream(r.workingFolder + "RATE.sav") << "saved\r\n";
      return StartResult{true, 41, {}};
    };
    w.h.onExitCode = [this](std::int64_t) {
      int code = exitCodes[std::min(polls, exitCodes.size() - 1)];
      ++polls;
      return code;
    };
  }
  std::string path(const std::string& ext) { return w.dir.path() + "RATE" + ext; }
};

TEST_F(RunFixture, RunStartsTheEngineDirectlyInTheDataFolderAndShowsTheReport) {
  w.f("btnRun").click();
  EXPECT_TRUE(w.h.boxes.empty());
  ASSERT_EQ(w.h.started.size(), 1u);
  const StartRequest& r = w.h.started[0];
  EXPECT_EQ(r.program, w.h.programFolder + "scorva");
  EXPECT_TRUE(r.arguments.empty());
  EXPECT_EQ(r.workingFolder, w.dir.path());
  EXPECT_EQ(r.stdinFile, path(".run"));
  EXPECT_EQ(r.stdoutFile, path(".out"));
  EXPECT_TRUE(r.hidden);
  EXPECT_TRUE(FileExists(path(".run")));
  // The wait polls every 100 ms and lets the window work in between.
  EXPECT_EQ(w.h.sleptMs, 200);
  EXPECT_GE(w.h.pumps, 3);
  EXPECT_EQ(w.h.busyCalls, (std::vector<bool>{true, false}));
  ASSERT_EQ(w.h.textWindows.size(), 1u);
  EXPECT_EQ(w.h.textWindows[0], std::make_pair(path(".out"), false));
  EXPECT_TRUE(w.f("btnRun").enabled());
}

TEST_F(RunFixture, ASavedOutputFileInTheWayIsDeletedOnlyWhenTheUserSaysYes) {
  const std::string question = path(".sav") +
                               " already exists.\rWould you like me to delete this file for "
                               "you? ";
  w.dir.write("RATE.sav", "old");
  w.h.answers = {kAnswerNo};
  w.f("btnRun").click();
  ASSERT_EQ(w.h.boxes.size(), 2u);
  EXPECT_EQ(w.h.boxes[0].text, question);
  EXPECT_EQ(w.h.boxes[0].style, 292);
  EXPECT_EQ(w.h.boxes[0].title, "File Exists Error");
  EXPECT_EQ(w.h.boxes[1].text,
            "You will have to delete " + path(".sav") + " in order to continue.");
  EXPECT_EQ(w.h.boxes[1].style, 0);
  EXPECT_TRUE(w.h.started.empty());
  EXPECT_EQ(readFile(path(".sav")), "old");

  w.h.forgetBoxes();
  w.h.answers = {kAnswerYes};
  engineWritesSav = true;
  w.f("btnRun").click();
  EXPECT_EQ(w.h.boxTexts(), std::vector<std::string>{question});
  ASSERT_EQ(w.h.started.size(), 1u);
  EXPECT_EQ(readFile(path(".sav")), "saved\r\n");
}

TEST_F(RunFixture, AMissingEngineIsNamedAndNoReportIsOpened) {
  w.h.onStart = [](const StartRequest&) { return StartResult{false, 0, "No such file"}; };
  EXPECT_EQ(RunCommand(w.app), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_NE(w.h.boxes[0].text.find(w.h.programFolder + "scorva"), std::string::npos);
  EXPECT_TRUE(w.h.textWindows.empty());
  EXPECT_EQ(w.h.busyCalls, (std::vector<bool>{true, false}));
}

TEST_F(RunFixture, AFailingEngineIsReportedWithItsLastErrorLinesThenTheReportShows) {
  exitCodes = {259, 2};
  engineErrors = "a\nb\nc\nd\ne\nf\nscorva: RATE.run line 4: expected the data file path\n";
  EXPECT_EQ(RunCommand(w.app), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  const std::string& text = w.h.boxes[0].text;
  EXPECT_NE(text.find("status 2"), std::string::npos);
  EXPECT_NE(text.find("line 4: expected the data file path"), std::string::npos);
  EXPECT_EQ(text.find("a\nb"), std::string::npos) << "only the last lines";
  EXPECT_EQ(w.h.textWindows.size(), 1u);
}

TEST_F(RunFixture, ASecondRunCannotStartWhileTheEngineWorks) {
  w.h.onExitCode = [this](std::int64_t) {
    if (polls++ == 0) {
      EXPECT_FALSE(w.f("btnRun").enabled());
      EXPECT_FALSE(w.f("btnRunFile").enabled());
      EXPECT_EQ(RunCommand(w.app), RunOutcome::Refused);
      return 259;
    }
    return 0;
  };
  w.f("btnRun").click();
  EXPECT_EQ(w.h.started.size(), 1u);
}

TEST_F(RunFixture, JustARunFileOpensAnEditableWindowEachTimeAndRunsNothing) {
  w.f("btnRunFile").click();
  w.f("btnRunFile").click();
  EXPECT_TRUE(w.h.started.empty());
  ASSERT_EQ(w.h.textWindows.size(), 2u);
  EXPECT_EQ(w.h.textWindows[1], std::make_pair(path(".run"), true));
}

TEST_F(RunFixture, AnEmptyThresholdStopsBothCommandsAfterTheWritersBox) {
  w.f("scatterthresh").setText("");
  w.f("btnRun").click();
  w.f("btnRunFile").click();
  EXPECT_EQ(w.h.boxTexts(),
            (std::vector<std::string>{"Theshold Correlation Coefficient must be specified",
                                      "Theshold Correlation Coefficient must be specified"}));
  EXPECT_TRUE(w.h.started.empty());
  EXPECT_TRUE(w.h.textWindows.empty());
}

TEST(FileExists, MeansCanBeOpenedForReadingNow) {
  TempDir dir;
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(dir.path()));
  EXPECT_FALSE(FileExists(dir.path() + "absent"));
  EXPECT_TRUE(FileExists(dir.write("x.sav", "")));
}

}  // namespace
}  // namespace tabrix::test
