// SPDX-License-Identifier: GPL-3.0-or-later
// The files that were once misread (data/misread) and the files beside the data, through
// tabrix-batch as a script runs it: the engine data file, or the refusal with status 1 and
// nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Process.h"
#include "support/Faults.h"
#include "support/MisreadCases.h"
#include "support/TestFiles.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = TABRIX_EXAMPLES;

class MisreadByBatch : public ::testing::TestWithParam<MisreadCase> {};

TEST_P(MisreadByBatch, GivesItsEngineDataFileOrRefusesWithStatus1) {
  const MisreadCase& c = GetParam();
  TempDir work;
  copyCase(c, work.path());
  const std::vector<std::string> files = filesIn(work.path());
  std::vector<std::string> args = {"--missing", "-1", "--example"};
  if (c.yes) args.push_back("--yes");
  args.push_back(c.data);
  const ProcessResult r = runProcess(TABRIX_BATCH_EXE, args, work.path());
  ASSERT_TRUE(r.exited()) << "signal " << r.signal;
  if (!c.refused.empty()) {
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.refused), std::string::npos) << r.err;
    EXPECT_EQ(filesIn(work.path()), files) << "nothing was written";
    return;
  }
  EXPECT_EQ(r.status, 0) << r.err;
  if (!c.says.empty()) {
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(readFile(work.path() + c.dat), readFile(c.folder + "expected.dat"));
}

INSTANTIATE_TEST_SUITE_P(Robustness, MisreadByBatch, ::testing::ValuesIn(misreadCases()),
                         [](const auto& info) { return info.param.name; });

// A read-only default parameter file is left alone, said on standard error, and the road
// goes on to the control file.
TEST(BatchFilesBesideTheData, AReadOnlyParameterFileIsKeptAndTheRunGoesOn) {
  TempDir work;
  fs::copy_file(kExamples + "/PHOTOS.csv", work.path() + "PHOTOS.csv");
  const std::string tbx = work.write("PHOTOS.tbx", "kept\r\n");
  fs::permissions(tbx, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ProcessResult r =
      runProcess(TABRIX_BATCH_EXE, {"--missing", "-1", "--example", "PHOTOS.csv"}, work.path());
  ASSERT_TRUE(r.exited());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("is read-only"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(tbx), "kept\r\n");
  EXPECT_FALSE(readFile(work.path() + "PHOTOS.run").empty());
}

// A parameter file that is not one is refused before it touches anything: status 1.
TEST(BatchFilesBesideTheData, AParameterFileThatIsNotOneIsRefused) {
  TempDir work;
  fs::copy_file(kExamples + "/PHOTOS.csv", work.path() + "PHOTOS.csv");
  const ProcessResult r = runProcess(
      TABRIX_BATCH_EXE, {"--missing", "-1", "--params", "PHOTOS.csv", "PHOTOS.csv"}, work.path());
  ASSERT_TRUE(r.exited());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("not a Tabrix parameter file"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work.path() + "PHOTOS.tbx"));
}

// A read-only data folder (root gives up its rights for this): one line naming the folder
// and the way out, status 2, and no other file is tried.
TEST(BatchFilesBesideTheData, AReadOnlyDataFolderStopsAtTheFirstFile) {
  TempDir work;
  fs::copy_file(kExamples + "/PHOTOS.csv", work.path() + "PHOTOS.csv");
  fs::permissions(work.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  EXPECT_TRUE(runWithoutRoot([&] {
    const ProcessResult r =
        runProcess(TABRIX_BATCH_EXE, {"--missing", "-1", "--example", "PHOTOS.csv"}, work.path());
    ASSERT_TRUE(r.exited());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("in the folder " + work.path() + " ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("copy the data file to a folder you can write to"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("PHOTOS.tbx"), std::string::npos) << r.err;
  }));
  EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{"PHOTOS.csv"});
}

}  // namespace
}  // namespace tabrix::test
