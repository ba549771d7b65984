// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
  static constexpr ProcessStatus exited(int code) { return {ProcessState::Exited, code}; }
  ProcessStatus engineStatus = exited(0);
  std::string engineErrors;
  bool engineWritesSav = false;
  bool engineWritesResults = false;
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
        w.h.errorOutput[40] = checkErrors;
        return StartResult{true, 40, {}};
      }
      runs.push_back(r);
      std::ofstream(r.stdoutFile, std::ios::binary) << "report of " << r.stdinFile << "\n";
      w.h.errorOutput[41] = engineErrors;
      // Named whole, as the engine does: a new file takes the name.
      if (engineWritesSav) {
        std::ofstream(path(".sav.part")) << "saved\r\n";
        fs::rename(path(".sav.part"), path(".sav"));
      }
      if (engineWritesResults) {
        std::ofstream(path(".json.part")) << "{}\n";
        fs::rename(path(".json.part"), path(".json"));
      }
      return StartResult{true, 41, {}};
    };
    w.h.onStatus = [this](std::int64_t id) { return id == 40 ? exited(checkCode) : engineStatus; };
  }
  std::string path(const std::string& ext) { return w.dir.path() + "RATE" + ext; }
  // Runs as the button does, with the event loop let go on until the run is over.
  RunOutcome run() {
    std::optional<RunOutcome> outcome;
    const RunOutcome now = runCommand(w.app, true, [&](RunOutcome o) { outcome = o; });
    w.h.settleAll();
    EXPECT_TRUE(outcome.has_value());
    EXPECT_NE(outcome, RunOutcome::Started);
    EXPECT_EQ(now == RunOutcome::Started, outcome != now) << "the outcome is said once";
    return outcome.value_or(RunOutcome::Started);
  }
  void clickRun() {
    w.f("btnRun").click();
    w.h.settleAll();
  }
};

TEST_F(RunFixture, RunStartsTheEngineDirectlyInTheDataFolderAndShowsTheReport) {
  w.f("btnRun").click();
  // The command returns while the engine's check works; nothing waits for it.
  ASSERT_EQ(w.h.started.size(), 1u);
  EXPECT_FALSE(w.f("btnRun").enabled());
  EXPECT_EQ(w.h.progressShows, 1);
  ASSERT_TRUE(w.h.settle());
  ASSERT_EQ(w.h.started.size(), 2u);
  EXPECT_TRUE(w.h.textWindows.empty()) << "the report comes when the engine has ended";
  EXPECT_FALSE(w.f("btnRun").enabled());
  ASSERT_TRUE(w.h.settle());
  EXPECT_TRUE(w.h.boxes.empty());
  // First the engine's check of the control file just written, then the run; both carry
  // the principal-component options as arguments (display 13 is off: absent), the run
  // also the results file beside the report.
  const std::vector<std::string> pca{"--components", "", "--min-eigenvalue", ""};
  const StartRequest& check = w.h.started[0];
  EXPECT_TRUE(isCheck(check));
  EXPECT_EQ(std::vector<std::string>(check.arguments.begin() + 1, check.arguments.end()), pca);
  EXPECT_EQ(check.stdinFile, path(".run"));
  EXPECT_EQ(check.workingFolder, w.dir.path());
  EXPECT_TRUE(check.stderrFile.empty()) << "its standard error is read as it comes";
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
  EXPECT_TRUE(r.stderrFile.empty());
  EXPECT_TRUE(r.hidden);
  EXPECT_TRUE(fileExists(path(".run")));
  // No busy pointer: the window stays usable, the progress window says how far it is.
  EXPECT_TRUE(w.h.busyCalls.empty());
  ASSERT_EQ(w.h.textWindows.size(), 1u);
  EXPECT_EQ(w.h.textWindows[0], std::make_pair(path(".out"), false));
  EXPECT_TRUE(w.f("btnRun").enabled());
  EXPECT_EQ(w.h.progressCloses, 1);
  EXPECT_FALSE(w.app.run.running);
}

TEST_F(RunFixture, ASavedOutputFileInTheWayIsDeletedOnlyWhenTheUserSaysYes) {
  const std::string question = path(".sav") +
                               " already exists.\rWould you like me to delete this file for "
                               "you? ";
  w.dir.write("RATE.sav", "old");
  w.h.answers = {Answer::No};
  clickRun();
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
  clickRun();
  EXPECT_EQ(w.h.boxTexts(), std::vector<std::string>{question});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(readFile(path(".sav")), "saved\r\n");
}

TEST_F(RunFixture, AMissingEngineIsNamedAndNoReportIsOpened) {
  w.h.onStart = [](const StartRequest&) { return StartResult{false, 0, "No such file"}; };
  EXPECT_EQ(run(), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_NE(w.h.boxes[0].text.find(w.h.programFolder + "scorva"), std::string::npos);
  EXPECT_TRUE(w.h.textWindows.empty());
  EXPECT_EQ(w.h.progressShows, w.h.progressCloses);
  EXPECT_TRUE(w.f("btnRun").enabled());
}

TEST_F(RunFixture, AFailingEngineIsReportedWithItsLastErrorLinesThenTheReportShows) {
  engineStatus = exited(2);
  engineErrors =
      "progress 0.00 reading\na\nb\nc\nd\ne\nf\nprogress 0.50 correlations\n"
      "scorva: RATE.run line 4: expected the data file path\nprogress 1.00 done\n";
  EXPECT_EQ(run(), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  const std::string& text = w.h.boxes[0].text;
  EXPECT_NE(text.find("status 2"), std::string::npos);
  EXPECT_NE(text.find("line 4: expected the data file path"), std::string::npos);
  EXPECT_EQ(text.find("a\nb"), std::string::npos) << "only the last lines";
  EXPECT_EQ(text.find("progress"), std::string::npos)
      << "the engine's progress lines are not faults";
  // They went to the progress window as they came.
  EXPECT_EQ(w.h.progress, (std::vector<std::pair<double, std::string>>{
                              {0.0, "reading"}, {0.5, "correlations"}, {1.0, "done"}}));
  EXPECT_EQ(w.h.textWindows.size(), 1u);
}

// The run's files (report, results file, saved output) replace the earlier ones together,
// and only when the engine says it wrote them whole: status 0, or 2 (the analysis refused,
// its report whole). Any other status or a signal keeps every earlier file, even one the
// engine had named before it stopped, and leaves no other file; a full disk is said so.
TEST_F(RunFixture, TheRunsFilesReplaceTheEarlierOnesOnlyWhenTheEngineSaysTheyAreWhole) {
  struct Case {
    const char* what;
    ProcessStatus status;
    const char* errors;
    bool taken;       // the run's files took the names
    const char* box;  // the start of the box, or none
  } cases[] = {
      {"refused, the report whole", exited(2), "", true, "The statistics engine reported"},
      {"killed", {ProcessState::Crashed, -9}, "", false, "The statistics engine reported"},
      {"not written whole", exited(1), "scorva: the saved-output file RATE.sav was not written\n",
       false, "The statistics engine reported a failure: it ended with status 1."},
      {"the disk full", exited(1),
       "scorva: the report could not be written (the disk may be full)\n"
       "error 0 disk the report could not be written (the disk may be full)\n",
       false, "The disk is full"},
      {"no room for the results file", exited(1),
       "scorva: the results file RATE.json was not written: cannot write (File too large)\n"
       "error 0 disk the results file RATE.json was not written: cannot write (File too large)\n"
       "error 0 output the saved-output file RATE.sav was not written: cannot name it\n",
       false, "The disk is full"},
      // The error line's field decides, not the words for a person.
      {"another output fault", exited(1),
       "scorva: the results file RATE.json was not written: No space left on device\n"
       "error 0 output the results file RATE.json was not written: No space left\n",
       false, "The statistics engine reported a failure: it ended with status 1."},
      {"an unknown status", exited(3), "", false, "The statistics engine reported"},
      {"done", exited(0), "", true, nullptr},
  };
  engineWritesResults = true;
  engineWritesSav = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.dir.write("RATE.out", "previous report\n");
    w.dir.write("RATE.json", "previous results\n");
    w.dir.write("RATE.sav", "previous saved output\n");
    w.dir.write("RATE.run", "");
    const auto before = fs::directory_iterator(w.dir.path());
    std::size_t files = std::distance(before, fs::directory_iterator());
    w.h.textWindows.clear();
    w.h.forgetBoxes();
    w.h.answers = {Answer::Yes};  // the earlier saved output may go
    engineStatus = c.status;
    engineErrors = c.errors;
    run();
    if (c.taken) {
      EXPECT_EQ(readFile(path(".out")).rfind("report of", 0), 0u) << readFile(path(".out"));
      EXPECT_EQ(readFile(path(".json")), "{}\n");
      EXPECT_EQ(readFile(path(".sav")), "saved\r\n");
    } else {
      EXPECT_EQ(readFile(path(".out")), "previous report\n");
      EXPECT_EQ(readFile(path(".json")), "previous results\n");
      EXPECT_EQ(readFile(path(".sav")), "previous saved output\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(w.dir.path()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(files))
        << "no temporary file stays";
    EXPECT_EQ(w.h.textWindows.size(), c.taken ? 1u : 0u);
    const std::vector<std::string> texts = w.h.boxTexts();
    ASSERT_EQ(texts.size(), c.box ? 2u : 1u);  // the saved-output question first
    if (c.box) {
      EXPECT_EQ(texts[1].rfind(c.box, 0), 0u) << texts[1];
    }
  }
}

// The earlier saved-output file goes only with a run whose files are whole: the question
// before the run decides only whether it may be replaced then.
TEST_F(RunFixture, AnEarlierSavedOutputGoesOnlyWithAWholeRun) {
  const struct {
    ProcessStatus status;
    bool writes;
    const char* after;  // RATE.sav afterwards, or none
  } cases[] = {{{ProcessState::Crashed, -9}, true, "old"},
               {exited(1), false, "old"},
               {exited(0), false, nullptr},
               {exited(0), true, "saved\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status.code) + (c.writes ? ", writes it" : ""));
    w.dir.write("RATE.sav", "old");
    w.h.answers = {Answer::Yes};
    engineStatus = c.status;
    engineWritesSav = c.writes;
    run();
    if (c.after)
      EXPECT_EQ(readFile(path(".sav")), c.after);
    else
      EXPECT_FALSE(fs::exists(path(".sav")));
  }
}

// A report, results file or saved output that is read-only, or a name that holds no
// regular file, is left alone: a box names it and the engine does not run.
TEST_F(RunFixture, AReadOnlyOrOddRunFileIsLeftAloneAndNothingRuns) {
  const struct {
    const char* ext;
    bool fifo;
    const char* said;
  } cases[] = {{".out", false, " is read-only; it was not replaced."},
               {".json", false, " is read-only; it was not replaced."},
               {".sav", false, " is read-only; it was not replaced."},
               {".out", true, " is a FIFO, not a regular file; it was left alone."},
               {".json", true, " is a FIFO, not a regular file; it was left alone."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ext) + (c.fifo ? " FIFO" : " read-only"));
    w.h.forgetBoxes();
    runs.clear();
    const std::string target = path(c.ext);
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
    } else {
      w.dir.write(std::string("RATE") + c.ext, "kept\n");
      fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    }
    w.h.answers = {Answer::Yes};
    EXPECT_EQ(run(), RunOutcome::Refused);
    EXPECT_TRUE(runs.empty());
    const std::vector<std::string> texts = w.h.boxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), target + c.said + "\rThe analysis was not run.");
    if (!c.fifo) {
      EXPECT_EQ(readFile(target), "kept\n");
    }
    EXPECT_EQ(fs::symlink_status(target).type(),
              c.fifo ? fs::file_type::fifo : fs::file_type::regular);
    fs::remove(target);
  }
  EXPECT_EQ(run(), RunOutcome::Done);
}

TEST_F(RunFixture, ASecondRunCannotStartWhileTheEngineWorks) {
  w.f("btnRun").click();
  for (int phase = 0; phase < 2; ++phase) {  // the check, then the engine
    EXPECT_FALSE(w.f("btnRun").enabled());
    EXPECT_FALSE(w.f("btnRunFile").enabled());
    EXPECT_EQ(runCommand(w.app), RunOutcome::Refused);
    ASSERT_TRUE(w.h.settle());
  }
  EXPECT_FALSE(w.h.settle());
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(w.h.textWindows.size(), 1u);
}

// Cancel in the progress window, while the engine checks or while it works: it is stopped,
// what it wrote goes (the saved-output file, and a results file it had already named), the
// earlier report and results file stay whole, the user is told, and a later run is a run
// again.
TEST_F(RunFixture, CancelStopsTheEngineAndLeavesOnlyTheEarlierFiles) {
  struct Case {
    const char* when;
    bool duringRun;
    bool resultsNamed;  // the engine had named a whole new results file before it stopped
  } cases[] = {{"during the check", false, false},
               {"during the run", true, false},
               {"during the run, results named", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    w.h.forgetBoxes();
    runs.clear();
    w.h.terminated.clear();
    w.dir.write("RATE.out", "previous report\n");
    w.dir.write("RATE.json", "{\"previous\": true}\n");
    engineWritesSav = true;
    engineWritesResults = c.resultsNamed;
    std::optional<RunOutcome> outcome;
    ASSERT_EQ(runCommand(w.app, true, [&](RunOutcome o) { outcome = o; }), RunOutcome::Started);
    if (c.duringRun) {
      ASSERT_TRUE(w.h.settle());
    }
    ASSERT_TRUE(w.h.progressCancel);
    w.h.progressCancel();
    EXPECT_EQ(w.h.terminated, std::vector<std::int64_t>{c.duringRun ? 41 : 40});
    EXPECT_FALSE(outcome) << "the end comes from the engine's end";
    w.h.settleAll();
    EXPECT_EQ(outcome, RunOutcome::Cancelled);
    EXPECT_EQ(w.h.boxTexts(), std::vector<std::string>{"The analysis was cancelled."});
    EXPECT_EQ(w.h.boxes[0].style, 64) << "information";
    EXPECT_EQ(runs.size(), c.duringRun ? 1u : 0u);
    EXPECT_EQ(readFile(path(".out")), "previous report\n");
    EXPECT_FALSE(fs::exists(path(".sav")));
    // Even one the engine had replaced before it stopped is the earlier one again.
    EXPECT_EQ(readFile(path(".json")), "{\"previous\": true}\n");
    EXPECT_FALSE(fs::exists(path(".json.part")));
    for (const auto& e : fs::directory_iterator(w.dir.path())) {
      EXPECT_FALSE(isOwnTemporaryName(e.path().filename().string())) << e.path();
    }
    EXPECT_TRUE(w.h.textWindows.empty());
    EXPECT_TRUE(w.f("btnRun").enabled());
    EXPECT_EQ(w.h.progressShows, w.h.progressCloses);
  }
  w.h.forgetBoxes();
  EXPECT_EQ(run(), RunOutcome::Done);
  EXPECT_TRUE(w.h.boxes.empty());
  EXPECT_EQ(w.h.textWindows.size(), 1u);
  EXPECT_EQ(readFile(path(".out")).rfind("report of", 0), 0u);
}

// A Cancel that arrives once the engine has ended by itself stops nothing: the run is whole.
TEST_F(RunFixture, ACancelAfterTheEngineEndedByItselfKeepsTheRun) {
  ASSERT_EQ(runCommand(w.app), RunOutcome::Started);
  ASSERT_TRUE(w.h.settle());
  w.h.onStatus = [this](std::int64_t) {
    w.app.run.cancelled = true;  // pressed as the engine was ending
    return exited(0);
  };
  w.h.settleAll();
  EXPECT_TRUE(w.h.boxes.empty()) << w.h.boxTexts()[0];
  EXPECT_EQ(readFile(path(".out")).rfind("report of", 0), 0u);
  EXPECT_EQ(w.h.textWindows.size(), 1u);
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
  clickRun();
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
  checkErrors =
      "scorva: control file (standard input), line 7: expected 10 values, found 9\n"
      "error 7 control control file (standard input), line 7: expected 10 values, found 9\n";
  w.dir.write("RATE.out", "old report");
  EXPECT_EQ(run(), RunOutcome::Refused);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_EQ(w.h.boxes[0].text.rfind("Output scale: ", 0), 0u) << w.h.boxes[0].text;
  EXPECT_NE(w.h.boxes[0].text.find("line 7: expected 10 values"), std::string::npos);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(w.h.textWindows.empty());
  EXPECT_EQ(readFile(path(".out")), "old report");

  // An engine that cannot check at all is a failure of the engine, named as such.
  w.h.forgetBoxes();
  checkCode = 139;
  EXPECT_EQ(run(), RunOutcome::EngineFailed);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_NE(w.h.boxes[0].text.find("could not check the control file"), std::string::npos);
  EXPECT_TRUE(runs.empty());
}

TEST_F(RunFixture, AnEmptyThresholdStopsBothCommandsAfterTheWritersBox) {
  w.f("scatterthresh").setText("");
  clickRun();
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
