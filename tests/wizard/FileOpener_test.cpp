// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/FileOpener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WizardWalk.h"
#include "app/RecentFiles.h"

namespace tabrix::test {
namespace {

// Three CRLF-ended rows of four tab-separated values; -1 appears once.
const char* const kRatings = "1\t5\t10\t-1\r\n2\t6\t9\t4\r\n3\t7\t8\t5\r\n";

// Each Opening writes RATE.txt into its folder. The base WizardWalk is built before the opener
// member, so the app the opener takes already exists. loaded() is true only when the state's data
// file is that file.
struct Opening : WizardWalk {
  FileOpener opener{app};
  Opening() { dir.write("RATE.txt", kRatings); }
  bool loaded() { return app.st.vDataFileName == dataPath(); }
};

// Given a missing value, open loads the file with no dialog. It puts the value in the state and in
// the hidden missingValue field, shows the transpose button, remembers the folder and lists the
// file among the recent files.
TEST(FileOpener, DataFileWithMissingValueOpensAsTheOpenButtonDoes) {
  Opening w;
  EXPECT_TRUE(w.opener.open(w.dataPath(), "-1"));
  EXPECT_TRUE(w.loaded());
  EXPECT_EQ(w.app.MissingValueText, "-1");
  EXPECT_EQ(w.text("missingValue"), "-1");
  EXPECT_FALSE(w.visible("missingValue"));
  EXPECT_TRUE(w.visible("btnTranspose"));
  EXPECT_EQ(w.app.st.vLastPath, w.dir.path());
  EXPECT_TRUE(w.h.boxes.empty());
  EXPECT_TRUE(w.h.openRequests.empty()) << "no dialog for a named file";
  EXPECT_EQ(loadRecentFiles(w.h), std::vector<std::string>{w.dataPath()});
  // A missing value the box cannot hold is refused, not cut.
  Opening longer;
  // "-9999" has five characters, one more than the box takes, so the whole open is refused.
  EXPECT_FALSE(longer.opener.open(longer.dataPath(), "-9999"));
  EXPECT_FALSE(longer.loaded());
  EXPECT_EQ(longer.h.boxTexts(),
            std::vector<std::string>{"The missing value \"-9999\" is longer than 4 characters."});
}

// With no value given or typed, the missing-value dialog is shown. The file opens only when the
// dialog's OK button is clicked after a value is typed. With no dialog script, the dialog closes
// without OK and open returns false, leaving the status bar naming the file.
TEST(FileOpener, WithoutMissingValueTheDialogAsksAndOnlyOkOpens) {
  Opening w;
  // Closed without OK: nothing opens.
  EXPECT_FALSE(w.opener.open(w.dataPath()));
  EXPECT_EQ(w.h.missingValueDialogPlaces.size(), 1u);
  EXPECT_EQ(w.text("sbStatusBar"), "Enter the value that denotes a missing value in RATE.txt");
  EXPECT_FALSE(w.loaded());
  EXPECT_TRUE(w.visible("missingValue"));

  // The script fills the dialog's text box and clicks its button, the OK that lets the open go on.
  w.h.dialogScripts.push_back([](FieldRegistry& d) {
    d["Text1"].type("-1");
    d["Command1"].click();
  });
  EXPECT_TRUE(w.opener.open(w.dataPath()));
  EXPECT_TRUE(w.loaded());
  EXPECT_EQ(w.app.MissingValueText, "-1");
  EXPECT_EQ(w.text("missingValue"), "-1");

  // A value typed on the Data page is used without asking.
  Opening typed;
  typed.f("missingValue").type("-1");
  EXPECT_TRUE(typed.opener.open(typed.dataPath()));
  EXPECT_TRUE(typed.h.missingValueDialogPlaces.empty());
  EXPECT_TRUE(typed.loaded());
}

TEST(FileOpener, RefusalsLeaveTheAnalysisAsItWas) {
  Opening w;
  // A file that does not exist is refused with a box naming it.
  EXPECT_FALSE(w.opener.open(w.dir.path() + "GONE.txt", "-1"));
  EXPECT_EQ(w.h.boxTexts(),
            std::vector<std::string>{w.dir.path() + "GONE.txt could not be found."});
  EXPECT_FALSE(w.loaded());

  // Away from the Data page a data file is not opened over the analysis.
  ASSERT_TRUE(w.opener.open(w.dataPath(), "-1"));
  w.forward();
  ASSERT_EQ(w.app.st.vFormNum, 1);
  w.h.forgetBoxes();
  const std::string other = w.dir.write("OTHER.txt", kRatings);
  // Once past the Data page, another data file is refused with a box saying to go Back. The first
  // file stays loaded and the page does not change.
  EXPECT_FALSE(w.opener.open(other));
  EXPECT_EQ(w.h.boxTexts(),
            std::vector<std::string>{
                "A data file is opened on the Data page: go Back to it to open OTHER.txt."});
  EXPECT_TRUE(w.loaded());
  EXPECT_EQ(w.app.st.vFormNum, 1);
}

// Opening a .tbx alone first opens the data file of the same name beside it, goes Forward, and
// then reads the parameters. The recent list ends with the parameter file in front and its data
// file after it.
TEST(FileOpener, ParameterFileAloneBringsItsDataFileThenReadsTheParameters) {
  // A parameter file saved by an earlier analysis of the same data.
  std::string tbx;
  {
    WizardWalk earlier;
    earlier.toSummary();
    // The bytes are kept in tbx so that a fresh walk can write them into its own folder.
    tbx = readFile(earlier.tbxPath());
  }
  Opening w;
  w.dir.write("RATE.tbx", tbx);
  EXPECT_TRUE(w.opener.open(w.tbxPath(), "-1"));
  EXPECT_TRUE(w.loaded());
  EXPECT_EQ(w.app.st.vFormNum, 1) << "Forward taken before the parameters";
  EXPECT_EQ(w.text("out10"), "10") << "the parameters reached the page";
  EXPECT_EQ(loadRecentFiles(w.h), (std::vector<std::string>{w.tbxPath(), w.dataPath()}));

  // No data file of that name beside it: the user is told what to open first.
  Opening alone;
  const std::string lone = alone.dir.write("LONE.tbx", tbx);
  // With no data file of the same name beside it, the parameter file is refused and no data file
  // is set.
  EXPECT_FALSE(alone.opener.open(lone, "-1"));
  EXPECT_EQ(alone.h.boxTexts(),
            std::vector<std::string>{"A parameter file holds no ratings: open the data file of "
                                     "LONE.tbx first, then its parameters with File > Open."});
  EXPECT_FALSE(alone.loaded());
  EXPECT_TRUE(alone.app.st.vDataFileName.empty());

  // Extensions in either case.
  EXPECT_TRUE(FileOpener::isParamFile("/a/B.TBX"));
  EXPECT_FALSE(FileOpener::isParamFile("/a.tbx/B.txt"));
  const std::string upper = alone.dir.write("UP.CSV", "1,2\r\n");
  // The companion is the same-named file with a data extension, found whatever the extension's
  // case.
  EXPECT_EQ(FileOpener::companionDataFile(alone.dir.path() + "UP.tbx"), upper);
  const std::string workbook = alone.dir.write("BOOK.xlsx", "");
  EXPECT_EQ(FileOpener::companionDataFile(alone.dir.path() + "BOOK.tbx"), workbook);
}

// Ten files are remembered but only the newest eight are listed, each once. Remembering a listed
// file again moves it to the front.
TEST(RecentFiles, NewestFirstEightAtMostEachOnceAndGoneOnesMarked) {
  FakeHost h;
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 1; i <= 10; ++i) paths.push_back(dir.write("F" + std::to_string(i) + ".txt", "1"));
  for (const std::string& p : paths) rememberRecentFile(h, p);
  // The eight newest, newest first: paths[9] down to paths[2].
  std::vector<std::string> expected(paths.rbegin(), paths.rbegin() + 8);
  EXPECT_EQ(loadRecentFiles(h), expected);
  // Opening a listed file again moves it to the front without a second entry.
  rememberRecentFile(h, paths[5]);
  EXPECT_EQ(loadRecentFiles(h).front(), paths[5]);
  EXPECT_EQ(loadRecentFiles(h).size(), 8u);
  EXPECT_EQ(h.settings.size(), 8u) << "slots File1..File8 only";

  std::filesystem::remove(paths[9]);
  const std::vector<RecentFile> entries = recentFileEntries(h);
  ASSERT_EQ(entries.size(), 8u);
  // paths[5] was moved to the front, so the previous newest, paths[9], is second. It is still
  // listed after its removal, only marked as gone.
  EXPECT_EQ(entries[1].path, paths[9]);
  EXPECT_FALSE(entries[1].exists);
  EXPECT_TRUE(entries[0].exists);
  // Empty and repeated slots written by hand are skipped.
  h.settings.clear();
  // File2 is left empty and File3 repeats File1; loading skips both.
  h.save("Tabrix", "RecentFiles", "File1", paths[0]);
  h.save("Tabrix", "RecentFiles", "File3", paths[0]);
  h.save("Tabrix", "RecentFiles", "File4", paths[1]);
  EXPECT_EQ(loadRecentFiles(h), (std::vector<std::string>{paths[0], paths[1]}));
}

// File > Open of a parameter file lists that file and the data file it brought in; a failed read
// adds nothing.
TEST(RecentFiles, OpenButtonAndFileOpenRememberWhatTheyOpened) {
  WizardWalk w;
  w.toSummary();
  w.h.openAnswers.push_back(w.tbxPath());
  w.f("mnuFileOpen").click();
  EXPECT_EQ(loadRecentFiles(w.h), (std::vector<std::string>{w.tbxPath(), w.dataPath()}));
  // A file that could not be read is not remembered.
  w.h.openAnswers.push_back(w.dir.path() + "none.tbx");
  w.f("mnuFileOpen").click();
  EXPECT_EQ(loadRecentFiles(w.h).size(), 2u);
}

}  // namespace
}  // namespace tabrix::test
