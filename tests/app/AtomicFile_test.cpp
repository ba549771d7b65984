// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/TestFiles.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Both kinds of pending file: only the committed file ever has the real name, the earlier
// file stays whole until then, and a discarded one leaves nothing.
TEST(PendingFile, TakesTheRealNameOnlyOnCommitAndLeavesNothingOtherwise) {
  for (bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "named");
    TempDir dir;
    const std::string target = dir.write("R.out", "earlier\n");
    {
      PendingFile file(target, anonymous);
      std::string why;
      ASSERT_TRUE(file.open(&why)) << why;
      // Another writer (a program's redirected output) opens it by its pending name.
      std::ofstream(file.writePath(), std::ios::binary) << "new report\n";
      EXPECT_EQ(readFile(target), "earlier\n");
      EXPECT_EQ(namesIn(dir.path()).size(), anonymous && file.anonymous() ? 1u : 2u);
      ASSERT_TRUE(file.commit(&why)) << why;
    }
    EXPECT_EQ(readFile(target), "new report\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"R.out"});
    {
      PendingFile dropped(target, anonymous);
      ASSERT_TRUE(dropped.open(nullptr));
      std::ofstream(dropped.writePath(), std::ios::binary) << "half a rep";
    }
    EXPECT_EQ(readFile(target), "new report\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"R.out"});
  }
}

TEST(AtomicWrite, AFailedWriterKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir.write("R.dat", "old");
  WriteResult r = writeFileAtomically(target, [](std::ostream& out) {
    out << "partial";
    out.setstate(std::ios::badbit);
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(readFile(target), "old");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"R.dat"});
  r = writeFileAtomically(target, [](std::ostream& out) { out << std::string(200000, 'x'); });
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(readFile(target), std::string(200000, 'x'));
  EXPECT_FALSE(writeFileAtomically(dir.path(), [](std::ostream&) {}).ok) << "a folder";
  EXPECT_FALSE(writeFileAtomically(dir.path() + "no/such/folder/x", [](std::ostream&) {}).ok);
}

// Where temporary files need names, a writer killed mid-write leaves one behind; the next
// write into that folder removes it, but never a temporary file whose writer still lives,
// nor a file of the user's.
TEST(AtomicWrite, TheNextWriteRemovesTemporariesOfDeadWritersOnly) {
  TempDir dir;
  const pid_t child = fork();
  if (child == 0) {
    PendingFile file(dir.path() + "A.dat", false);
    if (file.open(nullptr)) std::ofstream(file.writePath()) << "half";
    std::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(namesIn(dir.path()).size(), 1u) << "the killed writer's temporary file";
  const std::string stale = *namesIn(dir.path()).begin();
  EXPECT_TRUE(isOwnTemporaryName(stale)) << stale;

  PendingFile living(dir.path() + "B.dat", false);
  ASSERT_TRUE(living.open(nullptr));
  const std::string held = fs::path(living.writePath()).filename().string();
  const std::set<std::string> users = {"notes.tmp", ".A.dat.tabrix-0123abcZ.tmp",
                                       "A.dat.tabrix-0123abcd.tmp", ".A.dat.tabrix-0123abcd.tmp~"};
  for (const auto& n : users) dir.write(n, "mine");

  ASSERT_TRUE(writeFileAtomically(dir.path() + "C.dat", [](std::ostream& o) { o << "c"; }).ok);
  std::set<std::string> expected = users;
  expected.insert({held, "C.dat"});
  EXPECT_EQ(namesIn(dir.path()), expected);
  ASSERT_TRUE(living.commit(nullptr));
  EXPECT_EQ(readFile(dir.path() + "B.dat"), "");
}

}  // namespace
}  // namespace tabrix::test
