// SPDX-License-Identifier: GPL-3.0-or-later
#include "paramfile/FileCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WizardWalk.h"
#include "wizard/Wizard.h"

namespace tabrix::test {
namespace {

// A walk that has reached the Summary page once, so the default parameter file exists.
struct AtSummary : WizardWalk {
  // Loads the data, goes Forward to the parameter page, types a title, fills the output scale and
  // goes Forward twice to the Summary page, which writes the default parameter file. The boxes
  // seen on the way are forgotten so that each test counts only the boxes its own clicks bring.
  AtSummary() {
    loadData();
    forward();
    f("intitle").type("Saved run");
    fillOutputScale();
    forward();
    forward();
    h.forgetBoxes();
  }
};

// Counts CRLF pairs only, so a lone LF or CR is not counted; "a\r\nb\r\n" gives 2. Writing the
// bound as i + 1 < size keeps the loop from running on an empty string, where size() - 1 would
// wrap around.
int countLines(const std::string& bytes) {
  int n = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) n += bytes[i] == '\r' && bytes[i + 1] == '\n';
  return n;
}

// Before any data file is imported the File menu is disabled, and clicking its items asks for no
// dialog and does not close the main window.
TEST(FileCommands, MenuDisabledUntilTheFirstImport) {
  FakeHost h;
  MainLogic app(h.host());
  EXPECT_FALSE(app.frmMain["mnuFile"].enabled());
  app.frmMain["mnuFileSaveAs"].click();
  app.frmMain["mnuFileOpen"].click();
  app.frmMain["mnuFileExit"].click();
  EXPECT_TRUE(h.saveRequests.empty());
  EXPECT_TRUE(h.openRequests.empty());
  EXPECT_EQ(h.closeMainCalls, 0);
}

// Only the first Save meets an existing RATE.tbx with no answer queued, and the file keeps its old
// bytes; the second Save, with Yes queued, replaces it.
TEST(FileCommands, SaveAsksBeforeReplacingAndNoKeepsTheOldFile) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  w.dir.write("RATE.tbx", "old bytes\r\nstay\r\n");
  w.f("intitle").setText("Changed");
  w.f("tbSave").click();  // the toolbar's Save is File > Save
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_EQ(w.h.boxes[0].text, w.tbxPath() + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(w.h.boxes[0].style, 20);
  EXPECT_EQ(w.h.boxes[0].title, "File already exists");
  EXPECT_EQ(readFile(w.tbxPath()), "old bytes\r\nstay\r\n");
  // The page is copied into the state even though the file was not replaced.
  EXPECT_EQ(w.app.st.vInTitle, "Changed");  // copied before the question

  // The second question in the box count shows that Save asks again each time the target exists.
  w.h.answers.push_back(Answer::Yes);
  w.f("mnuFileSave").click();
  std::string tbx = readFile(w.tbxPath());
  // A written parameter file has 100 CRLF-ended lines, the first being the quoted title.
  EXPECT_EQ(countLines(tbx), 100);
  EXPECT_EQ(tbx.substr(0, 11), "\"Changed\"\r\n");
  EXPECT_EQ(w.h.boxes.size(), 2u);
}

// An empty output-scale missing value makes Save and Save As both show the same validation
// message. Neither one opens a dialog or touches the file, yet the page's title still reaches the
// state.
TEST(FileCommands, RefusedSaveWritesNothingButCopiesThePage) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  std::string before = readFile(w.tbxPath());
  w.f("outmis").setText("");
  w.f("intitle").setText("Refused");
  w.f("mnuFileSave").click();
  w.f("mnuFileSaveAs").click();
  EXPECT_EQ(w.h.boxTexts(),
            (std::vector<std::string>{"Missing Value for the output scale must be specified",
                                      "Missing Value for the output scale must be specified"}));
  EXPECT_TRUE(w.h.saveRequests.empty());  // no dialog after a refusal
  EXPECT_EQ(readFile(w.tbxPath()), before);
  EXPECT_EQ(w.app.st.vInTitle, "Refused");
}

// A count the validation lets through but 16 bits cannot hold: Save and Save As say so, as
// the validation's refusals are said, and write nothing.
TEST(FileCommands, SaveRefusesACountBeyondSixteenBitsWithItsReason) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  const std::string before = readFile(w.tbxPath());
  // 99999 is above 32767, the largest value a 16-bit signed count holds.
  w.f("rem1").setText("99999");
  w.f("mnuFileSave").click();
  w.f("mnuFileSaveAs").click();
  const std::string said =
      "# missing to remove observer must be a whole number between -32768 and 32767";
  EXPECT_EQ(w.h.boxTexts(), (std::vector<std::string>{said, said}));
  EXPECT_EQ(w.h.boxes[0].title, "Tabrix Error");
  EXPECT_TRUE(w.h.saveRequests.empty());
  EXPECT_EQ(readFile(w.tbxPath()), before);
}

// Save As writes under the chosen name exactly and remembers that folder, with a trailing slash,
// as vLastPath. It leaves vTbxFileName on the default file, so a later plain Save writes the
// default file and not the copy.
TEST(FileCommands, SaveAsThenSaveWritesTheDefaultFile) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  std::filesystem::create_directory(w.dir.path() + "other");
  std::string other = w.dir.path() + "other/mine";  // no extension added
  // With vLastPath emptied, the dialog must start in the program's folder.
  w.app.st.vLastPath = "";
  w.h.saveAnswers.push_back(other);
  w.f("mnuFileSaveAs").click();
  ASSERT_EQ(w.h.saveRequests.size(), 1u);
  const FileDialogRequest& r = w.h.saveRequests[0];
  EXPECT_EQ(r.title, "Save As");
  EXPECT_EQ(r.filter, "Tabrix File(*.tbx)|*.tbx|All Files(*.*)|*.*");
  EXPECT_EQ(r.startFolder, w.h.programFolder);  // vLastPath empty: the program's folder
  EXPECT_EQ(r.fileName, "");
  EXPECT_TRUE(r.pathMustExist);
  EXPECT_FALSE(r.fileMustExist);
  EXPECT_TRUE(w.h.boxes.empty());  // a new file: no question
  EXPECT_EQ(countLines(readFile(other)), 100);
  EXPECT_EQ(w.app.st.vLastPath, w.dir.path() + "other/");
  EXPECT_EQ(w.app.st.vTbxFileName, w.tbxPath());

  std::string saved = readFile(other);
  w.f("intitle").setText("Later");
  // The default file exists after AtSummary, so this Save asks, and Yes lets it write.
  w.h.answers.push_back(Answer::Yes);
  w.f("mnuFileSave").click();
  EXPECT_EQ(readFile(w.tbxPath()).substr(0, 9), "\"Later\"\r\n");
  EXPECT_EQ(readFile(other), saved);

  // Save As over an existing file answered No leaves it as it was.
  w.h.saveAnswers.push_back(other);
  // No answer is queued for the replace question, and the copy stays as it was.
  w.f("mnuFileSaveAs").click();
  ASSERT_FALSE(w.h.boxes.empty());
  ASSERT_EQ(w.h.saveRequests.size(), 2u);
  EXPECT_EQ(w.h.boxes.back().text, other + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(readFile(other), saved);
  // The second dialog starts in the folder remembered by the first Save As.
  EXPECT_EQ(w.h.saveRequests[1].startFolder, w.dir.path() + "other/");
}

// With no save answer queued the fake dialog returns Cancel. Neither vLastPath nor the boxes
// change.
TEST(FileCommands, SaveAsCancelledChangesNothing) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  std::string lastPath = w.app.st.vLastPath;
  w.f("mnuFileSaveAs").click();  // nothing queued: Cancel
  EXPECT_EQ(w.app.st.vLastPath, lastPath);
  EXPECT_TRUE(w.h.boxes.empty());
}

TEST(FileCommands, FailedWriteNamesThePathAndTheReason) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  // The folder "gone" is never created, so the write must fail.
  std::string target = w.dir.path() + "gone/RATE.tbx";
  w.app.st.vTbxFileName = target;
  w.f("mnuFileSave").click();
  ASSERT_EQ(w.h.boxes.size(), 1u);
  // rfind with position 0 can only match at the start, so this checks a prefix.
  EXPECT_EQ(w.h.boxes[0].text.rfind(target + " could not be written.\n", 0), 0u)
      << w.h.boxes[0].text;
  // The prefix is 23 characters past the path, so this needs at least two more characters, the
  // reason.
  EXPECT_GT(w.h.boxes[0].text.size(), target.size() + 24);  // the reason follows
  EXPECT_FALSE(std::filesystem::exists(target));
}

// From the parameter page, Open reads the saved file into the page over what was typed and stays
// on that page. It does not rewrite the file. The Open dialog offers only .tbx files and starts in
// the remembered folder.
TEST(FileCommands, OpenReadsIntoThePageAndKeepsThePage) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  std::string saved = readFile(w.tbxPath());
  w.back();
  w.back();
  ASSERT_EQ(w.app.st.vFormNum, 1);
  w.f("intitle").setText("typed over");
  w.f("con1name").setText("other");

  w.h.openAnswers.push_back(w.tbxPath());
  w.f("mnuFileOpen").click();
  const FileDialogRequest& r = w.h.openRequests.back();
  EXPECT_EQ(r.title, "Open");
  EXPECT_EQ(r.filter, "Tabrix File(*.tbx)|*.tbx");
  EXPECT_EQ(r.startFolder, w.dir.path());
  EXPECT_TRUE(r.pathMustExist);
  EXPECT_EQ(w.text("intitle"), "Saved run");
  EXPECT_EQ(w.text("con1name"), "baseline");
  EXPECT_EQ(w.app.st.vFormNum, 1);
  EXPECT_EQ(readFile(w.tbxPath()), saved);

  // A name that does not exist in an existing folder: the folder is remembered, nothing is
  // read, and what the user typed on the page stays.
  std::filesystem::create_directory(w.dir.path() + "sub");
  w.f("intitle").setText("typed again");
  w.h.openAnswers.push_back(w.dir.path() + "sub/none.tbx");
  // The toolbar's Open goes the same way as File > Open.
  w.f("tbOpen").click();
  // Even though the read fails, the folder of the chosen name is remembered.
  EXPECT_EQ(w.app.st.vLastPath, w.dir.path() + "sub/");
  EXPECT_EQ(w.text("intitle"), "typed again");
  EXPECT_EQ(w.h.boxTexts(), std::vector<std::string>{"The parameter file " + w.dir.path() +
                                                     "sub/none.tbx could not be read."});
}

// Opened while the Summary page is shown, a parameter file's values show in the summary
// at once (a run uses them), its text from the top.
TEST(FileCommands, OpenOnTheSummaryPageRebuildsTheSummary) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  // The parameters as saved on the way there; then another title on the pages.
  const std::string saved = w.dir.path() + "saved.tbx";
  // The file is copied first because arriving at the Summary page again rewrites the default file
  // with the new title.
  std::filesystem::copy_file(w.tbxPath(), saved);
  w.back();
  w.back();
  w.f("intitle").setText("Another study");
  w.forward();
  w.forward();
  ASSERT_EQ(w.app.st.vFormNum, 3);
  ASSERT_NE(w.text("rtbSummary").find("Another study\n"), std::string::npos);
  // A selection is set so that the reset to the top after Open can be seen.
  w.f("rtbSummary").select(40, 5);

  w.h.openAnswers.push_back(saved);
  w.f("mnuFileOpen").click();
  EXPECT_EQ(w.app.st.vFormNum, 3);
  EXPECT_EQ(w.text("rtbSummary").rfind("Saved run\n", 0), 0u);
  // The summary is rebuilt from the opened values, so it matches a fresh buildSummary of the
  // loaded state.
  EXPECT_EQ(w.text("rtbSummary"), buildSummary(w.app));
  EXPECT_EQ(w.f("rtbSummary").selectionStart(), 0);
  EXPECT_EQ(w.f("rtbSummary").selectionLength(), 0);
}

// New from the Summary page returns to the Data page with only the data frame and the
// missing-value controls shown. The parameter fields are cleared except those taken from the data
// and the scatter threshold. The state's own values, the title, conditions, parameter file name
// and row count, are left as they were.
TEST(FileCommands, NewFromTheSummaryPage) {
  AtSummary w;
  ASSERT_EQ(w.app.st.vFormNum, 3) << "the walk did not reach the Summary page";
  const std::string title = w.app.st.vInTitle;
  const std::string tbx = w.app.st.vTbxFileName;
  w.f("mnuFileNew").click();
  EXPECT_EQ(w.app.st.vFormNum, 0);
  EXPECT_TRUE(w.visible("fraData"));
  for (const char* name :
       {"fraInput", "fraOutput", "fraSummary", "fraInstructions", "lblStim", "lblStimNum", "lblOb",
        "lblObNum", "btnTranspose", "btnMissVal", "MSFlexGrid1", "btnReset", "btnSample"}) {
    EXPECT_FALSE(w.visible(name)) << name;
  }
  for (const char* name : {"missingValue", "lbl28", "lbl29", "lbl30"}) {
    EXPECT_TRUE(w.visible(name)) << name;
  }
  // The open button is disabled while the File menu stays enabled.
  EXPECT_FALSE(w.enabled("btnOpenData"));
  EXPECT_TRUE(w.enabled("mnuFile"));
  EXPECT_EQ(w.text("sbStatusBar"), "Enter the value that denotes a missing value");
  // The parameter page is blank but for the data's own fields; the state keeps its copy.
  for (const char* name : {"intitle", "outres", "in1", "out1", "outmis", "conditions", "con1name",
                           "con1to", "rem1", "rem3"}) {
    EXPECT_EQ(w.text(name), "") << name;
  }
  EXPECT_EQ(w.text("inmis"), "9999");
  EXPECT_EQ(w.text("names"), "RATE");
  EXPECT_EQ(w.text("path"), w.dir.path());
  EXPECT_EQ(w.text("scatterthresh"), ".9");
  EXPECT_EQ(w.app.st.vInTitle, title);
  EXPECT_EQ(w.app.st.vCon[0].name, "baseline");
  EXPECT_EQ(w.app.st.vTbxFileName, tbx);
  EXPECT_EQ(w.app.st.rowCount, 3);
}

// After a data load, Exit asks the host once to close the main window.
TEST(FileCommands, ExitClosesTheMainWindow) {
  WizardWalk w;
  w.loadData();
  w.f("mnuFileExit").click();
  EXPECT_EQ(w.h.closeMainCalls, 1);
}

}  // namespace
}  // namespace tabrix::test
