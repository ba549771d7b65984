// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_file.hpp"
#include "file_text.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path;
  Folder() {
    path = fs::temp_directory_path() / ("scorva-atomic-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(path)) out.insert(e.path().filename().string());
    return out;
  }
};

using scorva::test::slurp;
using scorva::test::spit;

TEST(AtomicFile, ReplacesWholeAndAFailedWriterLeavesTheOldFileAndNothingElse) {
  Folder f;
  const std::string target = (f.path / "out.txt").string();
  spit(target, "old\n");
  EXPECT_EQ(
      scorva::writeFileAtomically(target, [](std::ostream& o) { o << std::string(300000, 'x'); }),
      "");
  EXPECT_EQ(slurp(target), std::string(300000, 'x'));
  EXPECT_THROW(scorva::writeFileAtomically(target,
                                           [](std::ostream& o) {
                                             o << "half";
                                             throw std::runtime_error("stopped");
                                           }),
               std::runtime_error);
  EXPECT_EQ(slurp(target), std::string(300000, 'x'));
  EXPECT_EQ(f.names(), std::set<std::string>{"out.txt"});
}

TEST(AtomicFile, AKilledWriterLeavesNoTemporaryAndTheEarlierFileWhole) {
  Folder f;
  const std::string target = (f.path / "saved.csv").string();
  spit(target, "earlier\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    scorva::writeFileAtomically(target, [](std::ostream& o) {
      o << std::string(1 << 20, 'y') << std::flush;
      for (;;) ::pause();
    });
    ::_exit(0);
  }
  // Give the child time to write its first megabyte, then kill it mid-write.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(slurp(target), "earlier\n");
  // An unnamed file vanishes with its writer; a named fallback is removed at the next write.
  EXPECT_EQ(scorva::writeFileAtomically(target, [](std::ostream& o) { o << "new\n"; }), "");
  EXPECT_EQ(f.names(), std::set<std::string>{"saved.csv"});
}

// Staged files take their names only on commit, so the files of a run are named together
// once all are whole; a staged file never committed leaves the earlier file and nothing
// else.
TEST(AtomicFile, AStagedFileTakesItsNameOnlyOnCommit) {
  Folder f;
  const std::string first = (f.path / "r.json").string(), second = (f.path / "r.sav").string();
  spit(first, "earlier results\n");
  spit(second, "earlier saved\n");
  {
    scorva::StagedFile a, b;
    EXPECT_EQ(a.write(first, [](std::ostream& o) { o << "new results\n"; }), "");
    EXPECT_EQ(b.write(second, [](std::ostream& o) { o << "new saved\n"; }), "");
    EXPECT_EQ(slurp(first), "earlier results\n");
    EXPECT_EQ(slurp(second), "earlier saved\n");
    EXPECT_EQ(a.commit(), "");
    EXPECT_EQ(b.commit(), "");
  }
  EXPECT_EQ(slurp(first), "new results\n");
  EXPECT_EQ(slurp(second), "new saved\n");
  {
    scorva::StagedFile dropped;
    EXPECT_EQ(dropped.write(first, [](std::ostream& o) { o << "never named\n"; }), "");
  }
  EXPECT_EQ(slurp(first), "new results\n");
  EXPECT_EQ(f.names(), (std::set<std::string>{"r.json", "r.sav"}));
}

TEST(AtomicFile, StaleTemporariesOfGoneWritersAreRemovedOthersStay) {
  Folder f;
  const std::string target = (f.path / "r.json").string();
  // A process id that no longer runs: a child that has ended and been reaped.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  spit(scorva::temporaryNameFor(target, gone), "stale");
  spit(scorva::temporaryNameFor(target, ::getpid()), "live");
  spit(f.path / ".r.json.scorva-abc.tmp", "not ours");
  EXPECT_EQ(scorva::removeStaleTemporaries(f.path.string()), 1);
  EXPECT_FALSE(fs::exists(scorva::temporaryNameFor(target, gone)));
  EXPECT_TRUE(fs::exists(scorva::temporaryNameFor(target, ::getpid())));
  EXPECT_TRUE(fs::exists(f.path / ".r.json.scorva-abc.tmp"));
}

}  // namespace
