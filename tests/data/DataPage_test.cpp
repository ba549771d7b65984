// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/Faults.h"
#include "support/TestFiles.h"

namespace tabrix {
namespace {

namespace fs = std::filesystem;

// Status bar text the page shows once a data file has loaded; it is compared verbatim, so a change
// of wording in the page must be mirrored here.
const char* const kLoadedStatus =
    "If the stimuli and observers are correct click the forward button otherwise transpose";

// Each test gets a fresh fake host, a MainLogic built on it and a temporary folder. Members are
// built in declaration order, so h must stay above app, which takes h.host() when it is
// constructed.
class DataPageTest : public ::testing::Test {
 protected:
  test::FakeHost h;
  MainLogic app{h.host()};
  test::TempDir dir;

  PageField& f(const char* name) { return app.frmMain[name]; }

  // Types the missing value and opens path through the dialog, as a user does.
  void open(const std::string& path, const std::string& missing = "x") {
    // After a load the page hides the missing-value field, so a second open() types nothing and
    // goes straight to the dialog.
    if (f("missingValue").visible()) f("missingValue").type(missing);
    // The fake host hands this path back as the dialog's answer; with nothing queued, the dialog
    // acts as cancelled, which CancelChangesNothing relies on.
    h.openAnswers.push_back(path);
    f("btnOpenData").click();
  }

  // Works on a copy in the temporary folder so that renames and writes never touch the fixture;
  // dir.path() is joined directly to the name, so it ends with its separator.
  std::string copyFixture(const std::string& name) {
    std::string path = dir.path() + name;
    fs::copy_file(test::fixturePath("import/" + name), path);
    return path;
  }

  std::vector<std::string> row(int r) {
    std::vector<std::string> out;
    // Starts at column 0, the row heading, and runs up to gridDataCols inclusive, so a grid of 5
    // data columns gives 6 strings with the heading first.
    for (int c = 0; c <= gridDataCols(app); ++c) out.push_back(gridCellText(app, r, c));
    return out;
  }
};

TEST_F(DataPageTest, TypingTheMissingValueMakesTheOpenButtonReady) {
  EXPECT_FALSE(f("btnOpenData").enabled());
  // The open button stays disabled until a missing value is typed.
  f("missingValue").type("-1");
  EXPECT_TRUE(f("btnOpenData").enabled());
  EXPECT_EQ(f("sbStatusBar").text(), "Open a Data File");
  EXPECT_EQ(app.MissingValueText, "-1");
  // A backspace removes the last character, so "-1" becomes "-".
  f("missingValue").type("\b");
  EXPECT_EQ(app.MissingValueText, "-");
}

TEST_F(DataPageTest, EnterInTheEmptyFieldOpensTheDialogAndLoads) {
  const std::string path = dir.write("site.csv", "1,,x\n4,5,6\n");
  // With no last path, the dialog has to start in the program folder, as checked below.
  app.st.vLastPath.clear();
  h.openAnswers.push_back(path);
  // Enter in the empty field opens the dialog itself; no click on the open button is made.
  f("missingValue").type("\r");
  ASSERT_EQ(h.openRequests.size(), 1u);
  const FileDialogRequest& req = h.openRequests[0];
  EXPECT_EQ(req.title, "Open Data File for Analysis");
  EXPECT_EQ(req.filter,
            "All data files (*.txt *.csv *.xlsx *.ods)|*.txt;*.csv;*.xlsx;*.ods|"
            "Tab Delimited File(*.txt)|*.txt|Comma Delimited File(*.csv)|*.csv|"
            "Spreadsheet(*.xlsx;*.ods)|*.xlsx;*.ods");
  EXPECT_EQ(req.startFolder, h.programFolder);
  EXPECT_EQ(req.fileName, "");
  EXPECT_TRUE(req.pathMustExist);
  // Only the empty and the non-numeric fields are missing.
  EXPECT_EQ(row(1), (std::vector<std::string>{"observer 1", "1", "9999", "9999"}));
  // No box is shown, so fields read as missing do not raise a warning.
  EXPECT_TRUE(h.boxes.empty());

  EXPECT_EQ(app.st.vDataFileName, path);
  // vFileName is the chosen name without its folder or extension; the save and last paths both
  // become the file's folder.
  EXPECT_EQ(app.st.vFileName, "site");
  EXPECT_EQ(app.st.vSavePath, dir.path());
  EXPECT_EQ(app.st.vLastPath, dir.path());
  // After a load the instructions and the missing-value entry are hidden, and the counts, the grid
  // and its buttons are shown.
  for (const char* n : {"fraInstructions", "missingValue", "lbl28", "lbl29", "lbl30"}) {
    EXPECT_FALSE(f(n).visible()) << n;
  }
  for (const char* n : {"lblStim", "lblStimNum", "lblOb", "lblObNum", "btnTranspose", "btnMissVal",
                        "MSFlexGrid1"}) {
    EXPECT_TRUE(f(n).visible()) << n;
  }
  // On the Data page Back stays disabled and only Forward leads on.
  EXPECT_FALSE(f("tbBack").enabled());
  EXPECT_TRUE(f("tbForward").enabled());
  EXPECT_EQ(f("sbStatusBar").text(), kLoadedStatus);

  // The next dialog starts in the data file's folder.
  openDataCommand(app);
  // Loading set vLastPath to the data folder, so the next dialog opens there instead of the
  // program folder.
  EXPECT_EQ(h.openRequests.back().startFolder, dir.path());
}

// No open answer is queued, so the dialog returns nothing and the page must keep its state and
// status text.
TEST_F(DataPageTest, CancelChangesNothing) {
  f("missingValue").type("x");
  f("btnOpenData").click();
  EXPECT_EQ(h.openRequests.size(), 1u);
  EXPECT_TRUE(h.boxes.empty());
  EXPECT_EQ(app.st.vDataFileName, "");
  EXPECT_EQ(f("sbStatusBar").text(), "Open a Data File");
}

TEST_F(DataPageTest, APathWithABlankIsRefusedWhicheverButton) {
  fs::create_directory(dir.path() + "My Data");
  const std::string path = dir.write("My Data/site.txt", "1\t2\n");
  // The same refusal must follow whichever button answers the box; forgetBoxes clears the previous
  // pass so that each pass counts only its own box.
  for (Answer answer : {Answer::Ok, Answer::Cancel}) {
    h.forgetBoxes();
    h.answers.push_back(answer);
    open(path);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text,
              "Scorva does not allow spaces in paths or filenames \r"
              "due to DOS limitations when it was originally written.  \r"
              "Please rename or move your file accordingly.");
    EXPECT_EQ(h.boxes[0].style, 65);
    EXPECT_EQ(h.boxes[0].title, "Spaces Not Allowed Error");
    EXPECT_EQ(app.st.vDataFileName, "");
    EXPECT_EQ(app.st.rowCount, 0);
    EXPECT_FALSE(f("MSFlexGrid1").visible());
  }
}

// The stem "verylongname" has 12 characters; the Yes answer leads to the first six characters plus
// "~1", "verylo~1". The file is moved on disk, and the .dat and .run names follow the new stem.
TEST_F(DataPageTest, ALongNameAnsweredYesIsShortenedAndRenamed) {
  const std::string path = dir.write("verylongname.txt", "1\t2\n3\t4\n");
  h.answers.push_back(Answer::Yes);
  open(path);
  ASSERT_EQ(h.boxes.size(), 2u);
  EXPECT_EQ(h.boxes[0].text,
            "Scorva limits file names to the 8.3 file naming convention.  \r"
            "Would you like me to truncate your file name for you? ");
  EXPECT_EQ(h.boxes[0].style, 292);
  EXPECT_EQ(h.boxes[0].title, "File Name Error");
  EXPECT_EQ(h.boxes[1].text, "Your file was renamed verylo~1");
  EXPECT_EQ(h.boxes[1].style, 0);
  EXPECT_EQ(h.boxes[1].title, "To Do");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(test::readFile(dir.path() + "verylo~1.txt"), "1\t2\n3\t4\n");
  EXPECT_EQ(app.st.vDataFileName, dir.path() + "verylo~1.txt");
  EXPECT_EQ(app.st.vFileName, "verylo~1");
  EXPECT_EQ(app.st.vDatFileName, dir.path() + "verylo~1.dat");
  EXPECT_EQ(app.st.vRunFileName, dir.path() + "verylo~1.run");
  EXPECT_EQ(app.st.rowCount, 2);
}

// "LONGFILENAME.CSV" becomes "LONGFI~1.csv" with a lower-case ending and is still read at commas,
// so "1,2\t3" gives 2 columns rather than 3.
TEST_F(DataPageTest, ALongUpperCaseCsvNameKeepsItsKind) {
  const std::string path = dir.write("LONGFILENAME.CSV", "1,2\t3\n");
  h.answers.push_back(Answer::Yes);
  open(path);
  EXPECT_TRUE(fs::exists(dir.path() + "LONGFI~1.csv"));
  EXPECT_EQ(app.st.colCount, 2);
  EXPECT_EQ(gridCellText(app, 1, 1), "1");
  EXPECT_EQ(app.st.vDatFileName, dir.path() + "LONGFI~1.dat");
}

// ragged.txt is loaded first, so the test can show that refusing the shortening keeps the earlier
// analysis: 3 rows and its names.
TEST_F(DataPageTest, ALongNameAnsweredNoLoadsNothingAndKeepsTheNames) {
  open(copyFixture("ragged.txt"));
  const std::string path = dir.write("verylongname.txt", "1\t2\n");
  h.forgetBoxes();
  open(path);  // the fake host answers No
  ASSERT_EQ(h.boxes.size(), 1u);
  EXPECT_EQ(h.boxes[0].title, "File Name Error");
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(app.st.vDataFileName, dir.path() + "ragged.txt");
  EXPECT_EQ(app.st.vFileName, "ragged");
  EXPECT_EQ(app.st.rowCount, 3);
}

// "abcdefgh.txt" is an 8-character stem plus ".txt", the longest name taken without a question.
TEST_F(DataPageTest, TwelveCharactersAreAcceptedUnchanged) {
  open(dir.write("abcdefgh.txt", "1\t2\n"));
  EXPECT_TRUE(h.boxes.empty());
  EXPECT_EQ(app.st.vFileName, "abcdefgh");
  EXPECT_EQ(app.st.rowCount, 1);
}

// The short name verylo~1.txt already exists, so the rename is refused with a box naming both
// files, and neither file's content changes.
TEST_F(DataPageTest, ARenameThatCannotBeDoneIsReportedAndLoadsNothing) {
  open(copyFixture("ragged.txt"));
  const std::string path = dir.write("verylongname.txt", "1\t2\n");
  const std::string other = dir.write("verylo~1.txt", "someone else's file\n");
  h.forgetBoxes();
  h.answers.push_back(Answer::Yes);
  open(path);
  ASSERT_EQ(h.boxes.size(), 2u);
  const test::ShownBox box = h.boxes[1];
  EXPECT_EQ(box.style, 16);
  EXPECT_NE(box.text.find("verylongname.txt"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("verylo~1.txt"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("already exists"), std::string::npos) << box.text;
  EXPECT_EQ(test::readFile(other), "someone else's file\n");
  EXPECT_EQ(test::readFile(path), "1\t2\n");
  EXPECT_EQ(app.st.vDataFileName, dir.path() + "ragged.txt");
  EXPECT_EQ(app.st.vFileName, "ragged");
  EXPECT_EQ(app.st.rowCount, 3);

  // A file that went away after it was chosen.
  h.forgetBoxes();
  h.answers.push_back(Answer::Yes);
  // The chosen file no longer exists: the rename fails and its box still names the long name and
  // its short form, "vanish~1.txt".
  open(dir.path() + "vanishedlongname.txt");
  ASSERT_EQ(h.boxes.size(), 2u);
  EXPECT_NE(h.boxes[1].text.find("vanishedlongname.txt"), std::string::npos);
  EXPECT_NE(h.boxes[1].text.find("vanish~1.txt"), std::string::npos);
  EXPECT_EQ(app.st.vDataFileName, dir.path() + "ragged.txt");
}

TEST_F(DataPageTest, ARenameInAFolderWithoutWriteRightsIsReported) {
  open(copyFixture("ragged.txt"));
  test::TempDir locked;
  const std::string inLocked = locked.write("anotherlongname.txt", "1\n");
  // Open to everyone but writable by no one (root gives up its rights for this).
  fs::permissions(locked.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  h.forgetBoxes();
  h.answers.push_back(Answer::Yes);
  // The checks run inside the callback; runWithoutRoot's own result must also be true for the test
  // to pass.
  EXPECT_TRUE(test::runWithoutRoot([&] {
    open(inLocked);
    EXPECT_FALSE(fs::exists(locked.path() + "anothe~1.txt"));
    ASSERT_EQ(h.boxes.size(), 2u);
    EXPECT_NE(h.boxes[1].text.find("anotherlongname.txt"), std::string::npos);
    EXPECT_EQ(app.st.vDataFileName, dir.path() + "ragged.txt");
  }));
}

TEST_F(DataPageTest, AFailedImportIsShownAndThePageStaysAsItWas) {
  open(copyFixture("ragged.txt"));
  const std::string bad = dir.write("bad.txt", "1\t2\n3\t99999\n");
  h.forgetBoxes();
  // The page is transposed and its status text changed before the failed import, so the test can
  // show that neither is reset by it.
  f("btnTranspose").click();
  f("sbStatusBar").setText("somewhere else");
  open(bad);
  ASSERT_EQ(h.boxes.size(), 1u);
  EXPECT_EQ(h.boxes[0].style, 16);
  EXPECT_EQ(h.boxes[0].title, "Tabrix");
  EXPECT_NE(h.boxes[0].text.find(bad), std::string::npos);
  // 99999 in the second field of the second line is refused, and the box names that spot and the
  // file.
  EXPECT_NE(h.boxes[0].text.find("line 2, field 2"), std::string::npos);
  EXPECT_EQ(app.st.vDataFileName, dir.path() + "ragged.txt");
  EXPECT_EQ(app.st.vFileName, "ragged");
  EXPECT_EQ(app.st.vLastPath, dir.path());
  EXPECT_TRUE(app.st.vTransposedSwitch);
  // ragged.txt, transposed, shows 5 observers; the count is kept after the failed import.
  EXPECT_EQ(f("lblObNum").text(), "5");
  EXPECT_EQ(f("sbStatusBar").text(), "somewhere else");
}

TEST_F(DataPageTest, ChangingTheMissingValueWithOkReimports) {
  // With "x" as the missing value, the two -1 fields load as ratings; the dialog's change to "-1"
  // makes them missing.
  const std::string path = dir.write("site.csv", "-1,2\n3,-1\n");
  open(path, "x");
  f("btnTranspose").click();
  f("tbBack").setEnabled(false);
  int closes = 0;
  // Counts close requests of the missing-value form; one Command1 click must give exactly one.
  app.frmMissVal.onCloseRequested([&] { ++closes; });
  h.dialogScripts.push_back([&](FieldRegistry& d) {
    EXPECT_EQ(d["Text1"].text(), "x");
    // The dialog opens with the current value "x" fully selected (start 0, length 1), so typing
    // replaces it.
    EXPECT_EQ(d["Text1"].selectionStart(), 0);
    EXPECT_EQ(d["Text1"].selectionLength(), 1);
    d["Text1"].edit("-1");
    d["Command1"].click();
  });
  f("btnMissVal").click();
  ASSERT_EQ(h.missingValueDialogPlaces.size(), 1u);
  // The dialog is placed 3500 twips right of and 2500 twips below the main form's corner.
  EXPECT_EQ(h.missingValueDialogPlaces[0],
            std::make_pair(h.mainLeftTwips() + 3500, h.mainTopTwips() + 2500));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(app.MissingValueText, "-1");
  EXPECT_EQ(app.st.Ratings.at(1, 1), 9999);
  EXPECT_EQ(app.st.Ratings.at(2, 2), 9999);
  // With both -1 fields read as missing (9999), the ratings left are 2 and 3, so minval is 2.
  EXPECT_EQ(app.st.minval, 2);
  // The reimport resets transpose and re-enables Back, which the test disabled by hand.
  EXPECT_FALSE(app.st.vTransposedSwitch);
  EXPECT_TRUE(f("tbBack").enabled());
  EXPECT_TRUE(f("tbForward").enabled());
  // The page's own field is not updated by the dialog.
  EXPECT_EQ(f("missingValue").text(), "x");
}

// Without Command1 the value stays "x", but the file is still read again: the edited disk copy now
// has 3 columns, and -1 is still a rating.
TEST_F(DataPageTest, ClosingTheMissingValueDialogWithoutOkStillReimports) {
  const std::string path = dir.write("site.csv", "-1,2\n");
  open(path, "x");
  dir.write("site.csv", "-1,2,3\n");  // changed on disk meanwhile
  h.dialogScripts.push_back([](FieldRegistry& d) { d["Text1"].edit("-1"); });
  f("btnMissVal").click();
  EXPECT_EQ(app.MissingValueText, "x");
  EXPECT_EQ(app.st.colCount, 3);
  EXPECT_EQ(app.st.Ratings.at(1, 1), -1);
}

// The file is removed before the dialog's OK, so the reimport fails with a box naming the path,
// and both the old value and the old ratings stay.
TEST_F(DataPageTest, AReimportThatFailsKeepsTheOldValueAndGrid) {
  const std::string path = dir.write("site.csv", "-1,2\n");
  open(path, "x");
  fs::remove(path);
  h.dialogScripts.push_back([](FieldRegistry& d) {
    d["Text1"].edit("-1");
    d["Command1"].click();
  });
  f("btnMissVal").click();
  ASSERT_EQ(h.boxes.size(), 1u);
  EXPECT_NE(h.boxes[0].text.find(path), std::string::npos);
  EXPECT_EQ(app.MissingValueText, "x");
  EXPECT_EQ(app.st.Ratings.at(1, 1), -1);
}

TEST_F(DataPageTest, TransposeTwiceReturnsToTheFileLayout) {
  // Header a to e and three data lines, the second of them short with three fields; the empty
  // cells of the short line show as "".
  const std::string path = dir.write("grid.csv", "a,b,c,d,e\n1,2,3,4,5\n6,7,8\n9,10,11,12,13\n");
  open(path);
  EXPECT_EQ(gridDataRows(app), 3);
  EXPECT_EQ(gridDataCols(app), 5);
  EXPECT_EQ(row(0), (std::vector<std::string>{"", "a", "b", "c", "d", "e"}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"observer 2", "6", "7", "8", "", ""}));
  EXPECT_EQ(f("lblObNum").text(), "3");
  EXPECT_EQ(f("lblStimNum").text(), "5");
  int refills = 0;
  // Counts grid refills; each transpose refills once, so the two clicks give 2.
  app.grid.refilled = [&] { ++refills; };

  f("btnTranspose").click();
  EXPECT_TRUE(app.st.vTransposedSwitch);
  EXPECT_EQ(gridDataRows(app), 5);
  EXPECT_EQ(gridDataCols(app), 3);
  // Transposed, the grid no longer uses the header names; it heads the columns with s1 to s3.
  EXPECT_EQ(row(0), (std::vector<std::string>{"", "s1", "s2", "s3"}));
  EXPECT_EQ(row(4), (std::vector<std::string>{"observer 4", "4", "", "12"}));
  EXPECT_EQ(f("lblObNum").text(), "5");
  EXPECT_EQ(f("lblStimNum").text(), "3");

  f("btnTranspose").click();
  EXPECT_FALSE(app.st.vTransposedSwitch);
  EXPECT_EQ(row(0), (std::vector<std::string>{"", "a", "b", "c", "d", "e"}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"observer 2", "6", "7", "8", "", ""}));
  EXPECT_EQ(f("lblObNum").text(), "3");
  EXPECT_EQ(refills, 2);
  EXPECT_EQ(app.grid.columnWidth, 450);
  EXPECT_EQ(app.grid.headingWidth, 1000);
  EXPECT_EQ(app.st.rowCount, 3);
  // Transposing twice changes neither rowCount nor the derived .dat name.
  EXPECT_EQ(app.st.vDatFileName, dir.path() + "grid.dat");

  // A new import while transposed puts everything back in the file's orientation.
  f("btnTranspose").click();
  h.openAnswers.push_back(path);
  f("btnOpenData").click();
  EXPECT_FALSE(app.st.vTransposedSwitch);
  EXPECT_EQ(f("lblObNum").text(), "3");
  EXPECT_EQ(gridDataRows(app), 3);
}

TEST_F(DataPageTest, HeaderNamesHeadColumnsOnlyInTheFileOrientation) {
  // The header names only 2 columns, yet the first data line has 3 fields, so the third column is
  // headed "s3"; row headings keep the "observer N" form, as at row 12.
  open(dir.write("short.csv", "Site,A\n1,2,3\n4,9999\n"));
  EXPECT_EQ(row(0), (std::vector<std::string>{"", "Site", "A", "s3"}));
  EXPECT_EQ(gridRowHeading(app, 12), "observer 12");
  // "9999" in the file is shown as it was read, in either orientation.
  EXPECT_EQ(gridCellText(app, 2, 2), "9999");
  f("btnTranspose").click();
  EXPECT_EQ(row(0), (std::vector<std::string>{"", "s1", "s2"}));
  EXPECT_EQ(gridCellText(app, 2, 2), "9999");
}

TEST_F(DataPageTest, CopySelectedPutsTabsAndCarriageReturnsOnTheClipboard) {
  open(copyFixture("ragged.txt"));
  // The ends of the range may be given in any order: rows 2 to 3 and columns 2 to 4 are copied.
  // Cells are joined by tabs and rows by "\r", with no "\r" after the last row.
  app.grid.row1 = 2;
  app.grid.col1 = 4;
  app.grid.row2 = 3;  // the short third line ends after field 3
  app.grid.col2 = 2;
  f("mnuCopySel").click();
  EXPECT_EQ(h.clipboardClears, 1);
  EXPECT_EQ(h.clipboardText, "7\t8\t9\r2\t3\t");

  // Each copy clears the clipboard once; three copies give 3 clears.
  f("btnTranspose").click();  // the cells the file did not fill stay empty
  app.grid.row1 = 4;
  app.grid.col1 = 1;
  app.grid.row2 = 5;
  app.grid.col2 = 3;
  f("mnuCopySel").click();
  EXPECT_EQ(h.clipboardText, "4\t9\t\r5\t10\t");
  // The cell is empty in the grid while Ratings holds 9999 there.
  EXPECT_EQ(gridCellText(app, 5, 3), "");
  EXPECT_EQ(app.st.Ratings.at(3, 5), 9999) << "a missing rating in the matrix";

  // row1 of 0 means no range, so only the current cell (2,2), holding 7, is copied.
  app.grid.row1 = 0;  // no range: the current cell
  app.grid.currentRow = 2;
  app.grid.currentCol = 2;
  f("mnuCopySel").click();
  EXPECT_EQ(h.clipboardText, "7");
  EXPECT_EQ(h.clipboardClears, 3);
}

TEST_F(DataPageTest, OnlyTheRightButtonAsksForThePopUp) {
  open(copyFixture("ragged.txt"));
  std::vector<std::pair<int, int>> popups;
  app.grid.popupRequested = [&](int x, int y) { popups.emplace_back(x, y); };
  app.grid.row1 = 1;
  app.grid.col1 = 1;
  app.grid.row2 = 2;
  app.grid.col2 = 2;
  // Buttons 1 and 4 ask for no pop-up; only button 2 does, at its own coordinates, and the
  // selection stays as it was.
  f("MSFlexGrid1").mouseDown(1, 10, 20);
  f("MSFlexGrid1").mouseDown(4, 10, 20);
  EXPECT_TRUE(popups.empty());
  f("MSFlexGrid1").mouseDown(2, 30, 40);
  EXPECT_EQ(popups, (std::vector<std::pair<int, int>>{{30, 40}}));
  EXPECT_EQ(app.grid.row2, 2);
  EXPECT_EQ(app.grid.col2, 2);
}

TEST_F(DataPageTest, PrintSelectedPrintsTheHeadingAndTheSelection) {
  const std::string path = copyFixture("ragged.txt");
  open(path);
  app.grid.row1 = 1;
  app.grid.col1 = 1;
  app.grid.row2 = 2;
  app.grid.col2 = 2;
  f("mnuPrintSel").click();
  ASSERT_EQ(h.printed.size(), 1u);
  const std::string& text = h.printed[0];
  // The heading names the data file, then a date and a time matched loosely by the regex, then
  // "\n\r\r\n", the selection and a closing "\r\n".
  const std::string head = "Printed by Tabrix from " + path + " on ";
  ASSERT_EQ(text.substr(0, head.size()), head);
  std::smatch m;
  const std::string rest = text.substr(head.size());
  ASSERT_TRUE(
      std::regex_match(rest, m, std::regex("([^\r\n]+) at ([^\r\n]+)\n\r\r\n([\\s\\S]*)\r\n")))
      << text;
  // Rows 1 to 2 and columns 1 to 2 of ragged.txt give "1\t2\r6\t7".
  EXPECT_EQ(m[3].str(), "1\t2\r6\t7");
  EXPECT_TRUE(h.boxes.empty());
}

TEST_F(DataPageTest, PrintSetupIgnoresCancel) {
  // A cancelled printer setup must show no box; setupCalls shows the dialog was asked for once.
  h.setupAnswer = false;
  f("mnuPrtSetup").click();
  EXPECT_EQ(h.setupCalls, 1);
  EXPECT_TRUE(h.boxes.empty());
}

}  // namespace
}  // namespace tabrix
