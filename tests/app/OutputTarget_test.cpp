// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OutputTarget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/TestFiles.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

// The rule for names given for a run's report (tabrix-batch --html, the window's exports):
// what each name reaches decides, not how it is spelt.
TEST(OutputTarget, TheAnalysisOwnFilesAndWhatIsNoWritableFileAreRefused) {
  // The folder holds the analysis's data, report and results files, and ways to reach them under
  // other names: a hard link to the data, a symlink to the results, and a symlink through.html to
  // an unrelated file.
  TempDir dir;
  const std::string data = dir.write("RATE.csv", "1,2\n");
  dir.write("RATE.out", "report\n");
  dir.write("RATE.json", "{}\n");
  fs::create_directory(dir.path() + "other");
  fs::create_hard_link(data, dir.path() + "other/linked.csv");
  fs::create_symlink(dir.path() + "RATE.json", dir.path() + "results.html");
  dir.write("locked.html", "kept\n");
  // With only the owner's read permission the file is refused as read-only rather than replaced.
  fs::permissions(dir.path() + "locked.html", fs::perms::owner_read);
  ASSERT_EQ(::mkfifo((dir.path() + "pipe.html").c_str(), 0644), 0);
  const std::string other = dir.write("other/some.txt", "x\n");
  fs::create_symlink(other, dir.path() + "through.html");
  // RATE.sav and RATE.run are refused though never created, so the analysis's files follow from
  // the report and data names, not from what is on disk.
  const std::vector<AnalysisFile> files = analysisFilesOf(dir.path() + "RATE.out", data);

  const struct {
    std::string name;
    const char* said;       // empty: allowed
    std::string writtenAt;  // where an allowed name is written
  } cases[] = {
      {"RATE.csv", "is the data file of the analysis", ""},
      {"other/linked.csv", "is the data file of the analysis", ""},
      {"other/../RATE.out", "is the report of the analysis", ""},
      {"results.html", "is the results file of the analysis", ""},
      {"RATE.sav", "is the saved-output file of the analysis", ""},  // not there yet
      {"RATE.run", "is the control file of the analysis", ""},
      {"locked.html", "is read-only; it was not replaced.", ""},
      {"pipe.html", "is a FIFO, not a regular file; it was left alone.", ""},
      {"other", "is a folder, not a regular file; it was left alone.", ""},
      {"other/RATE.json", "", dir.path() + "other/RATE.json"},
      {"through.html", "", fs::canonical(other).string()},
      {"new.html", "", dir.path() + "new.html"},
  };
  // other/RATE.json passes although it shares its name with the results file, because it is a
  // different file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // path is passed by reference and compared afterwards: an allowed name is rewritten to the
    // file it reaches, so through.html becomes the canonical path of other/some.txt.
    std::string path = dir.path() + c.name;
    const std::string fault = outputNameFault(path, files);
    // An empty said marks an allowed name; a refusal need only contain the phrase somewhere in its
    // text.
    if (*c.said) {
      EXPECT_NE(fault.find(c.said), std::string::npos) << fault;
    } else {
      EXPECT_EQ(fault, "");
      EXPECT_EQ(path, c.writtenAt);
    }
  }
}

}  // namespace
}  // namespace tabrix::test
