// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtProcesses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace tabrix {
namespace {

namespace fs = std::filesystem;

// A started process seen through its watch: its error lines and its end.
struct Watched {
  // Error lines arrive here in the order the process writes them. code stays empty until finished
  // runs, which is how wait tells whether the end has already come.
  std::vector<std::string> lines;
  std::optional<int> code;
  ProcessState state = ProcessState::Running;
  QEventLoop loop;

  // Both callbacks capture this, so the Watched must stay alive and in place until finished has
  // been delivered.
  StartResult start(QtProcesses& p, const StartRequest& r) {
    ProcessWatch watch;
    watch.errorLine = [this](const std::string& line) { lines.push_back(line); };
    watch.finished = [this](ProcessStatus status) {
      code = status.code;
      state = status.state;
      loop.quit();
    };
    return p.start(r, std::move(watch));
  }
  // Runs the event loop until the end arrives.
  int wait() {
    // exec is skipped when the end came before wait, so wait does not block after the quit has
    // already happened. 999 is returned if the loop ends with no finish, as when the safety-net
    // timer fires.
    if (!code) loop.exec();
    return code.value_or(999);
  }
};

// The folder and the file names hold shell metacharacters. The touch commands leave no MARK files
// only if the program is started without any shell parsing these paths.
TEST(QtProcesses, PathsWithShellSyntaxAreNeverInterpreted) {
  test::TempDir tmp;
  // A folder whose name would run a command if any shell ever saw it.
  std::string folder = tmp.path() + "a&b $(touch MARK) 'q\" ;`touch MARK2`/";
  fs::create_directories(folder);
  std::string run = folder + "x;y.run";
  std::string out = folder + "x&y.out";
  tmp.write("unused", "");
  {
    std::FILE* f = std::fopen(run.c_str(), "wb");
    // "control\r\n" is 7 + 2 = 9 bytes, and the fake engine echoes that count. This proves the
    // standard input file reached it whole and unaltered.
    std::fputs("control\r\n", f);
    std::fclose(f);
  }
  QtProcesses p;
  StartRequest r;
  r.program = FAKE_ENGINE;
  r.workingFolder = folder;
  r.stdinFile = run;
  r.stdoutFile = out;
  ::setenv("FAKE_ENGINE_MODE", "sav:x.sav", 1);
  Watched w;
  StartResult s = w.start(p, r);
  ::unsetenv("FAKE_ENGINE_MODE");
  ASSERT_TRUE(s.started) << s.error;
  EXPECT_EQ(w.wait(), 0);
  EXPECT_EQ(test::readFile(out), "fake report\n9 bytes of control file\n");
  // x.sav is a relative name, so it can appear in folder only if the engine ran with folder as its
  // working directory.
  EXPECT_TRUE(fs::exists(folder + "x.sav")) << "the engine runs in the given folder";
  for (const char* marker : {"MARK", "MARK2"}) {
    EXPECT_FALSE(fs::exists(tmp.path() + marker));
    EXPECT_FALSE(fs::exists(folder + marker));
    EXPECT_FALSE(fs::exists(fs::current_path() / marker));
  }
}

// A program that cannot start gives started false and an error text, not a later finish.
TEST(QtProcesses, ReportsFailuresExitCodesSignalsAndErrorLines) {
  test::TempDir tmp;
  QtProcesses p;
  StartRequest missing;
  missing.program = tmp.path() + "no-such-engine";
  Watched none;
  StartResult s = none.start(p, missing);
  EXPECT_FALSE(s.started);
  EXPECT_FALSE(s.error.empty());

  // Standard error to a file, or line by line to the watch.
  StartRequest r;
  r.program = FAKE_ENGINE;
  r.stdinFile = tmp.write("in.run", "x");
  r.stderrFile = tmp.path() + "err.txt";
  ::setenv("FAKE_ENGINE_MODE", "fail", 1);
  Watched toFile;
  s = toFile.start(p, r);
  // Mode "fail" exits with 3 after writing three error lines. With stderrFile set, they all go to
  // the file and none reach the watch.
  EXPECT_EQ(toFile.wait(), 3);
  EXPECT_NE(test::readFile(tmp.path() + "err.txt").find("names no data file"), std::string::npos);
  EXPECT_TRUE(toFile.lines.empty());
  r.stderrFile.clear();
  Watched lines;
  s = lines.start(p, r);
  EXPECT_EQ(lines.wait(), 3);
  EXPECT_EQ(lines.state, ProcessState::Exited);
  EXPECT_EQ(lines.lines, (std::vector<std::string>{
                             "line 1", "line 2", "the control file's line 4 names no data file"}));

  ::setenv("FAKE_ENGINE_MODE", "crash", 1);
  Watched crash;
  s = crash.start(p, r);
  // A killed process reports the negated signal number as its code and the state Crashed.
  EXPECT_EQ(crash.wait(), -SIGKILL);
  EXPECT_EQ(crash.state, ProcessState::Crashed);
  ::unsetenv("FAKE_ENGINE_MODE");
}

// The start returns at once; the lines come while the process works, and a stop request
// ends it through the same watch, never from inside the call.
TEST(QtProcesses, ALongRunIsWatchedWhileItWorksAndCanBeStopped) {
  test::TempDir tmp;
  QtProcesses p;
  StartRequest r;
  r.program = FAKE_ENGINE;
  r.stdinFile = tmp.write("in.run", "x");
  r.stdoutFile = tmp.path() + "out.txt";
  r.workingFolder = tmp.path();
  ::setenv("FAKE_ENGINE_MODE", "progress:x.sav", 1);
  Watched w;
  StartResult s = w.start(p, r);
  ::unsetenv("FAKE_ENGINE_MODE");
  ASSERT_TRUE(s.started);
  EXPECT_FALSE(w.code);
  QTimer::singleShot(30000, &w.loop, [&] { w.loop.quit(); });  // a safety net only
  // In this mode the engine sleeps 60 seconds after its third line, so the wait ends on the lines,
  // with the code still empty.
  while (w.lines.size() < 3 && !w.code)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(w.lines,
            (std::vector<std::string>{"progress 0.00 reading", "a line that is no progress",
                                      "progress 0.42 correlations"}));
  ASSERT_FALSE(w.code) << "still working";
  // terminate only asks the process to stop. The finish is delivered later by the event loop that
  // wait runs, with -SIGTERM and Crashed.
  p.terminate(s.id);
  EXPECT_FALSE(w.code) << "the end arrives from the event loop";
  EXPECT_EQ(w.wait(), -SIGTERM);
  EXPECT_EQ(w.state, ProcessState::Crashed);
}

}  // namespace
}  // namespace tabrix

int main(int argc, char** argv) {
  // The event loops and timers used by the tests need this application object, created before any
  // test runs.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
