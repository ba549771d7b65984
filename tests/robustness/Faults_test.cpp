// SPDX-License-Identifier: GPL-3.0-or-later
// Paths with shell syntax and odd bytes through tabrix-batch and the engine; a full disk
// and an unwritable folder under each of the three files the front end writes; an engine
// that crashes, fails or hangs until the window closes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Process.h"
#include "app/AnalysisState.h"
#include "engine/EngineCommands.h"
#include "engine/EngineRun.h"
#include "paramfile/FileCommands.h"
#include "paramfile/ParamFile.h"
#include "platform/QtProcesses.h"
#include "support/TestFiles.h"
#include "wizard/WizardWalk.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = TABRIX_EXAMPLES;

// Every file under a folder, for "nothing was created elsewhere" and "no temporary left".
std::vector<std::string> filesUnder(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec))
    out.push_back(it->path().filename().string());
  return out;
}

bool anyTemporary(const std::string& folder) {
  for (const auto& n : filesUnder(folder))
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0) return true;
  return false;
}

// ---- Paths and names through tabrix-batch and the engine -------------------------------

struct PathCase {
  const char* name;
  std::string folder;  // one folder name, or several joined by '/'
  int status;          // 0: the whole run; 1: refused
  const char* message = nullptr;
};

std::string longPath() {
  std::string p;
  for (int i = 0; i < 20; ++i) p += (i ? "/" : "") + std::string(198, static_cast<char>('a' + i));
  return p;
}

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class OddPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(OddPath, RunsTheWholeAnalysisOrRefusesWithoutRunningAnything) {
  const PathCase& c = GetParam();
  TempDir root;
  const std::string folder = root.path() + c.folder + "/";
  fs::create_directories(folder);
  fs::copy_file(kExamples + "/PHOTOS.csv", folder + "PHOTOS.csv");
  fs::copy_file(kExamples + "/PHOTOS.tbx", folder + "PHOTOS.tbx");

  const ProcessResult r = runProcess(
      TABRIX_BATCH_EXE,
      {"--missing", "-1", "--params", "PHOTOS.tbx", "--run", folder + "PHOTOS.csv"}, folder);
  ASSERT_TRUE(r.exited()) << "signal " << r.signal;
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.message) {
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  if (c.status == 0) {
    EXPECT_NE(readFile(folder + "PHOTOS.out").find("Cronbach's alpha"), std::string::npos);
    EXPECT_FALSE(readFile(folder + "PHOTOS.sav").empty());
    EXPECT_NE(readFile(folder + "PHOTOS.run").find(folder + "PHOTOS.dat\r\n"), std::string::npos)
        << "the control file names the data file whole";
  }
  // Nothing in a name was ever run as a command.
  for (const auto& n : filesUnder(root.path())) EXPECT_NE(n, "owned");
}

const PathCase kPathCases[] = {
    {"Blank", "my data", 1, "Spaces Not Allowed Error"},
    {"Ampersand", "a&b", 0},
    {"CommandSubstitution", "$(touch${IFS}owned)", 0},
    {"Quotes", "it's\"q\"", 0},
    {"Backtick", "`touch${IFS}owned`x", 0},
    {"Semicolon", "a;touch${IFS}owned;b", 0},
    // The control file is read line by line: a path with a line break cannot be named there.
    {"Newline", "line\nbreak", 1, "line break"},
    {"NonAscii", "Zürich-日本", 0},
    {"FourThousandCharacters", longPath(), 0},
};

INSTANTIATE_TEST_SUITE_P(Robustness, OddPath, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A full disk and an unwritable folder ---------------------------------------------

// A stream buffer that accepts `room` bytes and then fails, like a disk that fills.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(std::size_t room) : room_(room) {}
  std::string bytes;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (bytes.size() >= room_) return traits_type::eof();
    bytes += traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t take =
        std::min<std::size_t>(static_cast<std::size_t>(n), room_ - bytes.size());
    bytes.append(s, take);
    return static_cast<std::streamsize>(take);
  }

 private:
  std::size_t room_;
};

// While it lives, no file of this process may grow beyond `bytes` (a disk that is full
// after that many bytes, for any path); the signal the kernel sends then is ignored, so
// the write fails with an error as it would on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

// The whole wizard up to the Summary page: the engine data file, the parameter file and
// (once) the control file exist.
struct Written : ::testing::Test {
  WizardWalk w;
  void SetUp() override {
    w.toSummary();
    ASSERT_EQ(w.app.st.vFormNum, 3);
    ASSERT_EQ(writeRunFile(w.app), RunFileOutcome::Written);
    w.h.forgetBoxes();
  }
  std::string path(const char* ext) { return w.dir.path() + "RATE" + ext; }
};

TEST_F(Written, TheOstreamWritersStopCleanlyWhenTheStreamFails) {
  std::ostringstream whole;
  writeEngineData(w.app.st, whole);  // the shortest of the three
  const std::size_t size = whole.str().size();
  for (std::size_t room : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
    SCOPED_TRACE("room " + std::to_string(room));
    {
      FillingBuffer buf(room);
      std::ostream out(&buf);
      writeParamFile(w.app.st, out);
      EXPECT_TRUE(out.fail());
      EXPECT_LE(buf.bytes.size(), room);
    }
    {
      FillingBuffer buf(room);
      std::ostream out(&buf);
      writeEngineData(w.app.st, out);
      EXPECT_TRUE(out.fail());
    }
    {
      FillingBuffer buf(room);
      std::ostream out(&buf);
      writeControlFile(runParameters(w.app.st, w.app.frmMain), out);
      EXPECT_TRUE(out.fail());
    }
  }
}

TEST_F(Written, AFullDiskKeepsEachOldFileAndSaysSo) {
  const std::string dat = readFile(path(".dat")), tbx = readFile(path(".tbx")),
                    run = readFile(path(".run"));
  ASSERT_FALSE(dat.empty());
  ASSERT_FALSE(tbx.empty());
  ASSERT_FALSE(run.empty());
  w.f("intitle").setText("a new title");
  {
    FileSizeLimit full(16);
    EXPECT_FALSE(commitDataPage(w.app).ok);
    fileSave(w.app);
    EXPECT_EQ(writeRunFile(w.app), RunFileOutcome::WriteFailed);
  }
  EXPECT_EQ(readFile(path(".dat")), dat);
  EXPECT_EQ(readFile(path(".tbx")), tbx);
  EXPECT_EQ(readFile(path(".run")), run);
  EXPECT_FALSE(anyTemporary(w.dir.path()));
  // Save and the control file each said so, naming the file.
  const auto texts = w.h.boxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find(path(".tbx")), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find(path(".run")), std::string::npos) << texts[1];
  // With room again, the same commands write the new files whole.
  fileSave(w.app);
  EXPECT_EQ(writeRunFile(w.app), RunFileOutcome::Written);
  EXPECT_NE(readFile(path(".run")).find("a new title"), std::string::npos);
}

// As root every folder is writable; a path through a regular file is not, for anyone.
TEST_F(Written, AnUnwritableFolderIsNamedInTheBox) {
  const std::string target = w.dataPath() + "/PARAMS.tbx";
  w.h.saveAnswers.push_back(target);
  fileSaveAs(w.app);
  const auto texts = w.h.boxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(target), std::string::npos) << texts[0];
  const WriteResult r = writeOutFile(w.app.st, target);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

// The engine's report on a full disk is a failure, not a success with a lost report.
TEST(EngineOutput, AReportThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  fs::copy_file(kExamples + "/PHOTOS.csv", dir.path() + "PHOTOS.csv");
  fs::copy_file(kExamples + "/PHOTOS.tbx", dir.path() + "PHOTOS.tbx");
  ProcessResult batch = runProcess(
      TABRIX_BATCH_EXE, {"--missing", "-1", "--params", "PHOTOS.tbx", "PHOTOS.csv"}, dir.path());
  ASSERT_EQ(batch.status, 0) << batch.err;
  const ProcessResult r =
      runProcess(SCORVA_EXE, {}, dir.path(), dir.path() + "PHOTOS.run", "/dev/full");
  ASSERT_TRUE(r.exited());
  EXPECT_NE(r.status, 0) << "a report lost to a full disk";
  EXPECT_NE(r.err.find("report"), std::string::npos) << r.err;
}

// ---- Killed mid-write ------------------------------------------------------------------

// tabrix-batch, and the engine it runs, killed at points spread over a whole run: every
// file under its real name is the earlier one or the whole new one, and no temporary file
// is left in the folder.
TEST(Kills, AKillAtAnyPointLeavesEarlierOrWholeFilesAndNoTemporary) {
  std::string csv;
  std::mt19937 rng(11);
  for (int row = 0; row < 1200; ++row) {
    for (int col = 0; col < 1200; ++col) {
      csv += (col ? "," : "") + std::to_string(static_cast<int>(rng() % 10) + 1);
    }
    csv += "\n";
  }
  TempDir dir;
  dir.write("K.csv", csv);
  const std::vector<std::string> args{"--missing", "-1", "--example", "--yes", "--run", "K.csv"};
  const auto t0 = std::chrono::steady_clock::now();
  const ProcessResult whole = runProcess(TABRIX_BATCH_EXE, args, dir.path());
  const auto runMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  ASSERT_EQ(whole.status, 0) << whole.err;
  // The results file (K.json) keeps the report's rule: the earlier file or the whole new one.
  const std::vector<std::string> written{".dat", ".tbx", ".run", ".out", ".json"};
  std::set<std::string> allowed{"K.csv"};
  std::map<std::string, std::string> complete;
  for (const auto& ext : written) {
    complete[ext] = readFile(dir.path() + "K" + ext);
    ASSERT_FALSE(complete[ext].empty()) << ext;
    allowed.insert("K" + ext);
  }
  allowed.insert("K.tbx~");  // the earlier parameter file kept, when it differed
  int killed = 0;
  for (int k = 1; k <= 12; ++k) {
    const int at = static_cast<int>(runMs * k / 13);
    SCOPED_TRACE("killed after " + std::to_string(at) + " ms");
    for (const auto& ext : written) dir.write("K" + ext, "earlier K" + ext + "\n");
    const ProcessResult r = runProcess(TABRIX_BATCH_EXE, args, dir.path(), {}, {}, {}, at);
    if (r.signal == SIGKILL) ++killed;
    for (const auto& name : filesUnder(dir.path())) {
      EXPECT_TRUE(allowed.count(name)) << "left behind: " << name;
    }
    if (fs::exists(dir.path() + "K.tbx~")) {
      EXPECT_EQ(readFile(dir.path() + "K.tbx~"), "earlier K.tbx\n");
      fs::remove(dir.path() + "K.tbx~");
    }
    for (const auto& ext : written) {
      const std::string now = readFile(dir.path() + "K" + ext);
      EXPECT_TRUE(now == "earlier K" + ext + "\n" || now == complete[ext])
          << "K" << ext << " is neither the earlier file nor the whole new one (" << now.size()
          << " bytes)";
    }
  }
  // The machine's load moves the points; some of them must land before the run's end.
  EXPECT_GE(killed, 3) << "only " << killed << " of 12 kills landed";
}

// ---- The engine crashing, failing, hanging --------------------------------------------

// The real process runner, with the stand-in engine as "scorva" in the program folder.
class StandInProcesses : public QtProcesses {
 public:
  explicit StandInProcesses(std::string folder) : folder_(std::move(folder)) {}
  std::string ownFolder() override { return folder_; }

 private:
  std::string folder_;
};

// The wizard walked to the Summary page over the scripted host, except that processes are
// real: the stand-in engine runs in the mode a test sets.
struct EngineFaults : ::testing::Test {
  TempDir dir, programDir;
  FakeHost h;
  StandInProcesses processes{programDir.path()};
  Host host{h, h, h, h, h, processes, h};
  MainLogic app{host};

  void SetUp() override {
    fs::create_symlink(FAKE_ENGINE, programDir.path() + "scorva");
    dir.write("RATE.txt", "1\t5\t10\t-1\r\n2\t6\t9\t4\r\n3\t7\t8\t5\r\n");
    app.frmMain["missingValue"].type("-1");
    h.openAnswers.push_back(dir.path() + "RATE.txt");
    app.frmMain["btnOpenData"].click();
    app.frmMain["tbForward"].click();
    for (int i = 1; i <= 10; ++i) app.frmMain["out" + std::to_string(i)].setText(std::to_string(i));
    app.frmMain["outmis"].setText("-1");
    app.frmMain["tbForward"].click();
    app.frmMain["tbForward"].click();
    ASSERT_EQ(app.st.vFormNum, 3);
    h.forgetBoxes();
  }
  void TearDown() override { unsetenv("FAKE_ENGINE_MODE"); }
  // Runs as the button does and lets the event loop go on until the run is over.
  RunOutcome run(const char* mode) {
    setenv("FAKE_ENGINE_MODE", mode, 1);
    std::optional<RunOutcome> outcome;
    QEventLoop loop;
    runCommand(app, true, [&](RunOutcome o) {
      outcome = o;
      loop.quit();
    });
    if (!outcome) loop.exec();
    return outcome.value_or(RunOutcome::Started);
  }
  std::string path(const char* ext) { return dir.path() + "RATE" + ext; }
};

TEST_F(EngineFaults, ACrashOrAFailureIsReportedAndTheFilesStay) {
  const std::string dat = readFile(path(".dat")), tbx = readFile(path(".tbx"));
  struct {
    const char* mode;
    const char* said;
    const char* report;  // what RATE.out holds afterwards
  } cases[] = {{"crash", "it stopped abnormally", "previous report\n"},
               {"fail", "it ended with status 3.", "previous report\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    h.forgetBoxes();
    dir.write("RATE.out", "previous report\n");
    EXPECT_EQ(run(c.mode), RunOutcome::EngineFailed);
    // Killed mid-report, or ended with a status that does not say its files are whole: what
    // it wrote is dropped and the previous report stays whole.
    EXPECT_EQ(readFile(path(".out")).rfind(c.report, 0), 0u) << readFile(path(".out"));
    EXPECT_FALSE(anyTemporary(dir.path()));
    const auto texts = h.boxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find(c.said), std::string::npos) << texts[0];
    if (std::string(c.mode) == "fail") {
      EXPECT_NE(texts[0].find("names no data file"), std::string::npos) << "its last lines";
    }
    EXPECT_EQ(readFile(path(".dat")), dat);
    EXPECT_EQ(readFile(path(".tbx")), tbx);
    EXPECT_FALSE(app.run.running);
    EXPECT_TRUE(app.frmMain["btnRun"].enabled());
  }
}

// The engine's check refuses the control file: the box names the page field of the line,
// and the engine is not started for the run.
TEST_F(EngineFaults, TheEnginesCheckRefusingStopsTheRun) {
  EXPECT_EQ(run("refuse"), RunOutcome::Refused);
  ASSERT_EQ(h.boxTexts().size(), 1u);
  EXPECT_EQ(h.boxTexts()[0].rfind("Observers to exclude: ", 0), 0u) << h.boxTexts()[0];
  EXPECT_FALSE(fs::exists(path(".out")));
  EXPECT_TRUE(app.frmMain["btnRun"].enabled());
}

// The user closes Tabrix while the engine hangs: the window's close stops the engine it
// started, the run ends, and nothing more is shown.
TEST_F(EngineFaults, ClosingWhileTheEngineHangsStopsItAndShowsNothing) {
  bool closed = false;
  QTimer::singleShot(300, [&] {
    closed = true;
    stopRunningEngine(app);
  });
  dir.write("RATE.out", "previous report\n");
  EXPECT_EQ(run("sleep:600000"), RunOutcome::EngineFailed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(readFile(path(".out")), "previous report\n");
  EXPECT_FALSE(anyTemporary(dir.path()));
  EXPECT_FALSE(app.run.running);
  EXPECT_TRUE(h.boxTexts().empty()) << h.boxTexts()[0];
  EXPECT_TRUE(h.textWindows.empty()) << "no report window after the close";
  // A later run is a run again.
  EXPECT_EQ(run(""), RunOutcome::Done);
  EXPECT_EQ(h.textWindows.size(), 1u);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> folderListing(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    files[e.path().filename().string()] = readFile(e.path().string());
  }
  return files;
}

// Cancel while the engine works: the engine stops at once, its partial report and
// saved-output file go, the user is told, and the data folder is as it was before the run.
TEST_F(EngineFaults, CancelStopsTheEngineAndLeavesTheFolderAsItWas) {
  ASSERT_EQ(run(""), RunOutcome::Done);
  dir.write("RATE.json", "{\"earlier\": true}\n");  // the earlier run's results
  const auto before = folderListing(dir.path());
  ASSERT_TRUE(before.count("RATE.out"));
  ASSERT_FALSE(before.count("RATE.sav"));
  h.forgetBoxes();
  h.textWindows.clear();
  h.onProgress = [&](double, const std::string& stage) {
    if (stage == "correlations") h.progressCancel();
  };
  EXPECT_EQ(run("progress:RATE.sav"), RunOutcome::Cancelled);
  EXPECT_EQ(h.progress.back(), std::make_pair(0.42, std::string("correlations")));
  EXPECT_EQ(h.boxTexts(), std::vector<std::string>{"The analysis was cancelled."});
  EXPECT_TRUE(h.textWindows.empty());
  // The engine's partial report was never named, the results file it had named whole
  // before the stop gave way to the earlier one again, and its saved-output file went: the
  // folder is as it was, byte for byte.
  EXPECT_EQ(folderListing(dir.path()), before);
  EXPECT_FALSE(app.run.running);
  EXPECT_TRUE(app.frmMain.btnRun.enabled());
}

// tabrix-batch --run says the engine's stages on standard error when that is a terminal, and
// only then. The batch program runs from a folder of its own with the stand-in engine beside
// it; `script` gives it a terminal.
TEST(BatchStages, ShownOnATerminalOnly) {
  TempDir dir, programDir;
  const std::string batch = programDir.path() + "tabrix-batch";
  fs::copy_file(TABRIX_BATCH_EXE, batch);
  fs::create_symlink(FAKE_ENGINE, programDir.path() + "scorva");
  fs::copy_file(kExamples + "/PHOTOS.csv", dir.path() + "PHOTOS.csv");
  fs::copy_file(kExamples + "/PHOTOS.tbx", dir.path() + "PHOTOS.tbx");
  const std::vector<std::string> args{"--missing", "-1",    "--params",  "PHOTOS.tbx",
                                      "--yes",     "--run", "PHOTOS.csv"};
  const std::vector<std::string> env{"FAKE_ENGINE_MODE=stages"};
  const ProcessResult piped = runProcess(batch, args, dir.path(), {}, {}, env);
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err.find("stage"), std::string::npos) << piped.err;

  std::string command = batch;
  for (const std::string& a : args) command += " " + a;
  const ProcessResult onTerminal =
      runProcess("/usr/bin/script", {"-qec", command, "/dev/null"}, dir.path(), {}, {}, env);
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.out << onTerminal.err;
  const std::string& said = onTerminal.out;  // the terminal's whole output
  const std::size_t reading = said.find("Engine stage: reading (0%)");
  const std::size_t correlations = said.find("Engine stage: correlations (50%)");
  const std::size_t report = said.find("Engine stage: done (100%)");
  ASSERT_NE(reading, std::string::npos) << said;
  EXPECT_LT(reading, correlations);
  EXPECT_LT(correlations, report);
  EXPECT_NE(report, std::string::npos) << said;
}

// Consecutive whole analyses by tabrix-batch in one folder, each answering Yes to the
// saved-output question. Under the sanitizer build each process is leak-checked at its
// exit (a leak makes its status non-zero). TABRIX_BATCH_RUNS sets the count (100 for the
// leak check by hand; a few in CI).
TEST(BatchLoop, ConsecutiveRunsEachEndCleanly) {
  const char* env = std::getenv("TABRIX_BATCH_RUNS");
  const int runs = env ? std::atoi(env) : 3;
  TempDir dir;
  fs::copy_file(kExamples + "/PHOTOS.csv", dir.path() + "PHOTOS.csv");
  fs::copy_file(kExamples + "/PHOTOS.tbx", dir.path() + "PHOTOS.tbx");
  std::string firstReport;
  for (int i = 0; i < runs; ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    const ProcessResult r = runProcess(
        TABRIX_BATCH_EXE,
        {"--missing", "-1", "--params", "PHOTOS.tbx", "--yes", "--run", "PHOTOS.csv"}, dir.path());
    ASSERT_TRUE(r.exited()) << "signal " << r.signal;
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    const std::string report = readFile(dir.path() + "PHOTOS.out");
    if (i == 0) firstReport = report;
    EXPECT_EQ(report, firstReport) << "the same analysis gives the same report";
  }
}

}  // namespace
}  // namespace tabrix::test

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
