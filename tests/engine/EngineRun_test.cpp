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
  static constexpr ProcessStatus kRunning{ProcessState::Running, 0};
  static constexpr ProcessStatus exited(int code) { return {ProcessState::Exited, code}; }
  std::vector<ProcessStatus> statuses{kRunning, kRunning, exited(0)};  // polled in turn; the
                                                                       // last one repeats
  std::size_t polls = 0;
  std::string engineErrors;
  bool engineWritesSav = false;
  // The engine's check before the run (process 40): its status and error output.
  int checkCode = 0;
  std::string checkErrors;
  std::vector<StartRequest> runs;  // the starts that were not the check

  static bool isCheck(const StartRequest& r) {
    return !r.arguments.empty() && r.arguments[0] == "--check";
  }

  void SetUp() override {
    w.toSummary();
    ASSERT_EQ(w.app.st.vFormNum, 3);
    w.h.onStart = [this](const StartRequest& r) {
      if (isCheck(r)) {
        std::ofstream(r.stderrFile) << checkErrors;
        return StartResult{true, 40, {}};
      }
      runs.push_back(r);
      std::ofstream(r.stdoutFile, std::ios::binary) << "report of " << r.stdinFile << "\n";
      if (!r.stderrFile.empty()) std::ofstream(r.stderrFile) << engineErrors;
      if (engineWritesSav) std::ofstream(r.workingFolder + "RATE.sav") << "saved\r\n";
      return StartResult{true, 41, {}};
    };
    w.h.onStatus = [this](std::int64_t id) {
      if (id == 40) return exited(checkCode);
      ProcessStatus status = statuses[std::min(polls, statuses.size() - 1)];
      ++polls;
      return status;
    };
  }
  std::string path(const std::string& ext) { return w.dir.path() + "RATE" + ext; }
};

TEST_F(RunFixture, RunStartsTheEngineDirectlyInTheDataFolderAndShowsTheReport) {
  w.f("btnRun").click();
  EXPECT_TRUE(w.h.boxes.empty());
  // First the engine's check of the control file just written, then the run; both carry
  // the principal-component options as arguments (display 13 is off: absent), the run
  // also the results file beside the report.
  ASSERT_EQ(w.h.started.size(), 2u);
  const std::vector<std::string> pca{"--components", "", "--min-eigenvalue", ""};
  const StartRequest& check = w.h.started[0];
  EXPECT_TRUE(isCheck(check));
  EXPECT_EQ(std::vector<std::string>(check.arguments.begin() + 1, check.arguments.end()), pca);
  EXPECT_EQ(check.stdinFile, path(".run"));
  EXPECT_EQ(check.workingFolder, w.dir.path());
  const StartRequest& r = w.h.started[1];
  EXPECT_EQ(r.program, w.h.programFolder + "scorva");
  std::vector<std::string> run = pca;
  run.insert(run.end(), {"--json", path(".json")});
  EXPECT_EQ(r.arguments, run);
  EXPECT_EQ(r.workingFolder, w.dir.path());
  EXPECT_EQ(r.stdinFile, path(".run"));
  // The report takes its name only once the engine has ended.
  EXPECT_NE(r.stdoutFile, path(".out"));
  EXPECT_EQ(readFile(path(".out")), "report of " + path(".run") + "\n");
  EXPECT_TRUE(r.hidden);
  EXPECT_TRUE(fileExists(path(".run")));
  // The wait polls every 100 ms and lets the window work in between.
  EXPECT_EQ(w.h.sleptMs, 200);
  EXPECT_GE(w.h.pumps, 3);
  EXPECT_EQ(w.h.busyCalls, (std::vector<bool>{true, false, true, false}));
  ASSERT_EQ(w.h.textWindows.size(), 1u);
  EXPECT_EQ(w.h.textWindows[0], std::make_pair(path(".out"), false));
  EXPECT_TRUE(w.f("btnRun").enabled());
}

TEST_F(RunFixture, ASavedOutputFileInTheWayIsDeletedOnlyWhenTheUserSaysYes) {
  const std::string question = path(".sav") +
                               " already exists.\rWould you like me to delete this file for "
                               "you? ";
  w.dir.write("RATE.sav", "old");
  w.h.answers = {Answer::No};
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
  w.h.answers = {Answer::Yes};
  engineWritesSav = true;
  w.f("btnRun").click();
  EXPECT_EQ(w.h.boxTexts(), std::vector<std::string>{question});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(readFile(path(".sav")), "saved\r\n");
}

TEST_F(RunFixture, AMissingEngineIsNamedAndNoReportIsOpened) {
  w.h.onStart = [](const StartRequest&) { return StartResult{false, 0, "No such file"}; };
  EXPECT_EQ(runCommand(w.app), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_NE(w.h.boxes[0].text.find(w.h.programFolder + "scorva"), std::string::npos);
  EXPECT_TRUE(w.h.textWindows.empty());
  EXPECT_EQ(w.h.busyCalls, (std::vector<bool>{true, false}));
}

TEST_F(RunFixture, AFailingEngineIsReportedWithItsLastErrorLinesThenTheReportShows) {
  statuses = {kRunning, exited(2)};
  engineErrors =
      "a\nb\nc\nd\ne\nf\nprogress 0.00 reading\nscorva: RATE.run line 4: expected the data file "
      "path\nprogress 1.00 done\n";
  EXPECT_EQ(runCommand(w.app), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  const std::string& text = w.h.boxes[0].text;
  EXPECT_NE(text.find("status 2"), std::string::npos);
  EXPECT_NE(text.find("line 4: expected the data file path"), std::string::npos);
  EXPECT_EQ(text.find("a\nb"), std::string::npos) << "only the last lines";
  EXPECT_EQ(text.find("progress"), std::string::npos)
      << "the engine's progress lines are not faults";
  EXPECT_EQ(w.h.textWindows.size(), 1u);
}

// Whatever the engine wrote takes the report's name when it ended with any status; when it
// died of a signal the previous report stays whole. Either way no other file is left.
TEST_F(RunFixture, TheReportReplacesThePreviousOneOnlyWhenTheEngineEnded) {
  struct Case {
    int code;
    const char* report;
    bool window;
  } cases[] = {{2, "report of", true}, {-9, "previous report\n", false}, {0, "report of", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    w.dir.write("RATE.out", "previous report\n");
    w.dir.write("RATE.run", "");
    const auto before = fs::directory_iterator(w.dir.path());
    std::size_t files = std::distance(before, fs::directory_iterator());
    w.h.textWindows.clear();
    w.h.forgetBoxes();
    polls = 0;
    statuses = {kRunning,
                c.code < 0 ? ProcessStatus{ProcessState::Crashed, c.code} : exited(c.code)};
    runCommand(w.app);
    EXPECT_EQ(readFile(path(".out")).rfind(c.report, 0), 0u) << readFile(path(".out"));
    EXPECT_EQ(std::distance(fs::directory_iterator(w.dir.path()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(files))
        << "no temporary file stays";
    EXPECT_EQ(w.h.textWindows.size(), c.window ? 1u : 0u);
  }
}

TEST_F(RunFixture, ASecondRunCannotStartWhileTheEngineWorks) {
  w.h.onStatus = [this](std::int64_t) {
    if (polls++ == 0) {
      EXPECT_FALSE(w.f("btnRun").enabled());
      EXPECT_FALSE(w.f("btnRunFile").enabled());
      EXPECT_EQ(runCommand(w.app), RunOutcome::Refused);
      return kRunning;
    }
    return exited(0);
  };
  w.f("btnRun").click();
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(RunFixture, JustARunFileOpensAnEditableWindowEachTimeAndRunsNothing) {
  w.f("btnRunFile").click();
  w.f("btnRunFile").click();
  EXPECT_TRUE(w.h.started.empty());
  ASSERT_EQ(w.h.textWindows.size(), 2u);
  EXPECT_EQ(w.h.textWindows[1], std::make_pair(path(".run"), true));
}

TEST_F(RunFixture, WhatTheEngineWouldRefuseStopsBothCommandsBeforeAnythingIsWritten) {
  w.f("exob1").setText("99");
  w.f("btnRun").click();
  w.f("btnRunFile").click();
  const std::string refusal = "Observers to exclude: 99 is not an observer; there are 3";
  EXPECT_EQ(w.h.boxTexts(), (std::vector<std::string>{refusal, refusal}));
  EXPECT_EQ(w.h.boxes[0].title, "Tabrix Error");
  EXPECT_TRUE(w.h.started.empty());
  EXPECT_TRUE(w.h.textWindows.empty());
  EXPECT_FALSE(fileExists(path(".run")));
}

TEST_F(RunFixture, TheEnginesOwnRefusalStopsTheRunWithThePageField) {
  checkCode = 2;
  checkErrors = "scorva: control file (standard input), line 7: expected 10 values, found 9\n";
  w.dir.write("RATE.out", "old report");
  EXPECT_EQ(runCommand(w.app), RunOutcome::Refused);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_EQ(w.h.boxes[0].text.rfind("Output scale: ", 0), 0u) << w.h.boxes[0].text;
  EXPECT_NE(w.h.boxes[0].text.find("line 7: expected 10 values"), std::string::npos);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(w.h.textWindows.empty());
  EXPECT_EQ(readFile(path(".out")), "old report");

  // An engine that cannot check at all is a failure of the engine, named as such.
  w.h.forgetBoxes();
  checkCode = 139;
  EXPECT_EQ(runCommand(w.app), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_NE(w.h.boxes[0].text.find("could not check the control file"), std::string::npos);
  EXPECT_TRUE(runs.empty());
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
  EXPECT_FALSE(fileExists(""));
  EXPECT_FALSE(fileExists(dir.path()));
  EXPECT_FALSE(fileExists(dir.path() + "absent"));
  EXPECT_TRUE(fileExists(dir.write("x.sav", "")));
}

}  // namespace
}  // namespace tabrix::test
