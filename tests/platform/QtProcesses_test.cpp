#include "platform/QtProcesses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>

#include "support/TestFiles.h"

namespace tabrix {
namespace {

namespace fs = std::filesystem;

int waitFor(QtProcesses& p, std::int64_t id, int* pumps) {
  ProcessStatus status;
  while ((status = p.status(id)).state == ProcessState::Running) {
    p.pumpEvents();
    ++*pumps;
    p.sleepMs(100);
  }
  return status.code;
}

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
  StartResult s = p.start(r);
  ::unsetenv("FAKE_ENGINE_MODE");
  ASSERT_TRUE(s.started) << s.error;
  int pumps = 0;
  EXPECT_EQ(waitFor(p, s.id, &pumps), 0);
  EXPECT_EQ(test::readFile(out), "fake report\n9 bytes of control file\n");
  EXPECT_TRUE(fs::exists(folder + "x.sav")) << "the engine runs in the given folder";
  for (const char* marker : {"MARK", "MARK2"}) {
    EXPECT_FALSE(fs::exists(tmp.path() + marker));
    EXPECT_FALSE(fs::exists(folder + marker));
    EXPECT_FALSE(fs::exists(fs::current_path() / marker));
  }
}

TEST(QtProcesses, ReportsFailuresExitCodesAndSignals) {
  test::TempDir tmp;
  QtProcesses p;
  StartRequest missing;
  missing.program = tmp.path() + "no-such-engine";
  StartResult s = p.start(missing);
  EXPECT_FALSE(s.started);
  EXPECT_FALSE(s.error.empty());

  StartRequest r;
  r.program = FAKE_ENGINE;
  r.stdinFile = tmp.write("in.run", "x");
  r.stderrFile = tmp.path() + "err.txt";
  int pumps = 0;
  ::setenv("FAKE_ENGINE_MODE", "fail", 1);
  s = p.start(r);
  EXPECT_EQ(waitFor(p, s.id, &pumps), 3);
  EXPECT_NE(test::readFile(tmp.path() + "err.txt").find("names no data file"), std::string::npos);
  ::setenv("FAKE_ENGINE_MODE", "crash", 1);
  s = p.start(r);
  EXPECT_LT(waitFor(p, s.id, &pumps), 0);
  ::unsetenv("FAKE_ENGINE_MODE");
}

TEST(QtProcesses, ALongRunKeepsTheEventsFlowingAndCanBeStopped) {
  test::TempDir tmp;
  QtProcesses p;
  StartRequest r;
  r.program = FAKE_ENGINE;
  r.stdinFile = tmp.write("in.run", "x");
  ::setenv("FAKE_ENGINE_MODE", "sleep:2000", 1);
  StartResult s = p.start(r);
  ASSERT_TRUE(s.started);
  int pumps = 0;
  EXPECT_EQ(waitFor(p, s.id, &pumps), 0);
  EXPECT_GE(pumps, 10) << "events are handled every 100 ms while the engine works";

  ::setenv("FAKE_ENGINE_MODE", "sleep:60000", 1);
  s = p.start(r);
  ::unsetenv("FAKE_ENGINE_MODE");
  ASSERT_TRUE(s.started);
  EXPECT_EQ(p.status(s.id).state, ProcessState::Running);
  p.terminate(s.id);
  EXPECT_NE(p.status(s.id).state, ProcessState::Running);
}

}  // namespace
}  // namespace tabrix

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
