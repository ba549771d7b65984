// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/Wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WizardWalk.h"
#include "support/Faults.h"

namespace tabrix::test {
namespace {

// Frame names in page order, so a frame's index here is the page number kept in st.vFormNum (Data
// 0, Input Parameters 1, Output Options 2, Summary 3).
const char* const kFrames[4] = {"fraData", "fraInput", "fraOutput", "fraSummary"};

// Checks both the state's page number and that exactly the one matching frame is visible, so a
// page shown alongside a stale frame fails too.
void expectPage(WizardWalk& w, int page) {
  EXPECT_EQ(w.app.st.vFormNum, page);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.visible(kFrames[i]), i == page) << kFrames[i];
}

// Expected Summary text for the walk's data with its defaults: 3 observers and 4 stimuli counted
// from RATE.txt, the "RATE" prefix taken from the data file name, the temporary folder, and
// observer 2 excluded because the test types it into exob1.
std::string walkSummary(const std::string& folder) {
  std::string s =
      "Walk test\n"
      "You have 3 observers and 4 stimuli\n"
      "All saved files will begin with \"RATE\"\n"
      "All files will saved in " +
      folder +
      "\n"
      "Your rating scale has 10 values\n"
      "\n"
      "CONDITIONS\n"
      "\n"
      "There is 1 condition named baseline\n"
      "\n"
      "REMOVAL CONTROLS\n"
      "\n"
      "5 missing ratings will cause an observer to be removed\n"
      "5 missing ratings will cause a stimulus to be removed\n"
      "An observer's correlation with the group beyond -.7 will cause the observer to be "
      "removed\n"
      "If the observers range of ratings is less than or equal to 2 they will be removed\n"
      "Excluded observers: 2       \n"
      "No stimuli were forced to be removed\n"
      "\n"
      "OUTPUT OPTIONS\n"
      "\n";
  // The display numbers the defaults leave switched on; any other number appearing in the summary
  // fails the comparison.
  for (int k : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 19}) {
    s += "Display " + std::to_string(k) + " will be included in the output\n";
  }
  return s;
}

// One pass through all four pages checks the toolbar, status bar and buttons on each arrival,
// including a refused Forward.
TEST(WizardWalk, WholeAnalysisFromDataToSummary) {
  WizardWalk w;
  w.loadData();
  expectPage(w, 0);
  EXPECT_FALSE(w.enabled("tbBack"));
  EXPECT_TRUE(w.enabled("tbForward"));
  EXPECT_FALSE(w.visible("btnReset"));

  // Leaving the Data page commits it: the defaults and the engine data file.
  w.forward();
  expectPage(w, 1);
  EXPECT_EQ(w.text("sbStatusBar"), "Fill in the necessary parameters");
  EXPECT_TRUE(w.enabled("tbBack"));
  EXPECT_TRUE(w.visible("btnReset"));
  EXPECT_TRUE(w.visible("btnSample"));
  EXPECT_EQ(w.text("con1to"), "4");
  // The engine data file must already exist after leaving the Data page, at 4 × 17 = 68 bytes for
  // this data.
  EXPECT_EQ(readFile(w.dir.path() + "RATE.dat").size(), 4u * (15 + 2));

  w.f("intitle").type("Walk test");
  w.f("exob1").type("2");
  w.forward();
  expectPage(w, 2);
  EXPECT_EQ(w.text("sbStatusBar"), "Select the display options you would like in your output file");
  // Arriving at Output Options shows no message box, so later box counts come only from the
  // Summary step.
  EXPECT_TRUE(w.h.boxes.empty());  // nothing is checked on the way to Output Options

  // The output scale is still empty: refused, back on Input Parameters.
  w.forward();
  // The output scale fields are still empty, so Forward from Output Options is refused with one
  // box and lands on page 1, not 2. It writes no parameter file text and leaves the summary empty.
  ASSERT_EQ(w.h.boxTexts(), std::vector<std::string>{"Output scale values must be delimited"});
  expectPage(w, 1);
  EXPECT_TRUE(w.enabled("tbForward"));
  EXPECT_TRUE(w.visible("btnSample"));
  EXPECT_EQ(readFile(w.tbxPath()), "");
  EXPECT_EQ(w.text("rtbSummary"), "");

  w.fillOutputScale();
  // Two Forwards: Input Parameters to Output Options, then Output Options to Summary.
  w.forward();
  w.forward();
  expectPage(w, 3);
  // The successful arrival shows exactly one box.
  EXPECT_EQ(w.h.boxes.size(), 1u);
  EXPECT_EQ(w.text("sbStatusBar"),
            "Review your selections.  Back up to change parameters.  Otherwise click RUN");
  EXPECT_EQ(w.text("rtbSummary"), walkSummary(w.dir.path()));
  EXPECT_FALSE(w.enabled("tbForward"));
  EXPECT_TRUE(w.enabled("tbBack"));
  EXPECT_FALSE(w.visible("btnReset"));
  EXPECT_FALSE(w.visible("btnSample"));
  EXPECT_EQ(w.app.st.vInTitle, "Walk test");  // the page was copied into the state
  std::string tbx = readFile(w.tbxPath());
  // The parameter file opens with the quoted title and CRLF: 1 + 9 + 1 + 2 = 13 characters.
  EXPECT_EQ(tbx.substr(0, 13), "\"Walk test\"\r\n");

  // Forward on the Summary page does nothing; Back offers Forward and the buttons again.
  toolbarClick(w.app, ToolbarButton::Forward);
  expectPage(w, 3);
  w.back();
  expectPage(w, 2);
  EXPECT_TRUE(w.enabled("tbForward"));
  EXPECT_TRUE(w.visible("btnReset"));

  // Every arrival rewrites the parameter file and rebuilds the summary.
  w.f("intitle").setText("Second pass");
  w.forward();
  expectPage(w, 3);
  // 15 = quote + 11-character title + quote + CRLF, which proves the file was rewritten on the
  // second arrival.
  EXPECT_EQ(readFile(w.tbxPath()).substr(0, 15), "\"Second pass\"\r\n");
  EXPECT_EQ(w.text("rtbSummary").substr(0, 12), "Second pass\n");
}

// A directory at RATE.tbx makes the parameter file write fail. The Summary page and its text must
// still appear, with one box whose text starts with the file's path.
TEST(WizardWalk, UnwritableParameterFileIsReportedAndThePageStillShown) {
  WizardWalk w;
  w.loadData();
  w.forward();
  w.fillOutputScale();
  w.forward();
  std::filesystem::create_directory(w.tbxPath());  // a folder in the file's way
  w.forward();
  expectPage(w, 3);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  // rfind with position 0 is a prefix test: it returns 0 only when the text starts with the
  // message.
  EXPECT_EQ(
      w.h.boxes[0].text.rfind("The parameter file " + w.tbxPath() + " could not be written.\n", 0),
      0u)
      << w.h.boxes[0].text;
  EXPECT_EQ(w.h.boxes[0].style, 16);
  EXPECT_NE(w.text("rtbSummary"), "");
}

// 99999 passes the non-empty check but exceeds 32767. The Summary step refuses it before anything
// is saved: page 1, no RATE.tbx and an empty summary.
TEST(WizardWalk, ACountBeyondSixteenBitsIsRefusedInsteadOfSavingStaleValues) {
  WizardWalk w;
  w.loadData();
  w.forward();
  w.fillOutputScale();
  w.f("rem1").setText("99999");  // not empty, so the validation lets it through
  w.forward();
  w.forward();
  ASSERT_EQ(w.h.boxTexts(),
            std::vector<std::string>{"# missing to remove observer must be a whole number between "
                                     "-32768 and 32767"});
  EXPECT_EQ(w.h.boxes[0].title, "Tabrix Error");
  expectPage(w, 1);
  EXPECT_FALSE(std::filesystem::exists(w.tbxPath()));
  EXPECT_EQ(w.text("rtbSummary"), "");
}

// As root every folder is writable; an engine data file name taken by a folder fails for
// anyone, the way a read-only data folder does. Forward stops at that first file.
TEST(WizardWalk, AnEngineDataFileThatCannotBeWrittenKeepsTheDataPage) {
  // A directory named RATE.dat blocks the engine data file, so Forward stays on page 0. It reports
  // the file and its folder and does not fill page 1's defaults such as con1to.
  WizardWalk w;
  w.loadData();
  std::filesystem::create_directory(w.dir.path() + "RATE.dat");  // a folder in the file's way
  w.forward();
  expectPage(w, 0);
  ASSERT_EQ(w.h.boxes.size(), 1u);
  const std::string& text = w.h.boxes[0].text;
  EXPECT_EQ(text.rfind("The engine data file " + w.dir.path() +
                           "RATE.dat could not be written in the folder " + w.dir.path() + " (",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("copy the data file to a folder you can write to"), std::string::npos)
      << text;
  EXPECT_EQ(w.text("con1to"), "") << "the next page's defaults are not set";

  // Once the obstacle is removed, the same Forward succeeds and creates RATE.dat as a regular
  // file.
  std::filesystem::remove(w.dir.path() + "RATE.dat");
  w.forward();
  expectPage(w, 1);
  EXPECT_EQ(w.text("con1to"), "4");
  EXPECT_TRUE(std::filesystem::is_regular_file(w.dir.path() + "RATE.dat"));
}

// The folder itself read-only (root gives up its rights for this).
TEST(WizardWalk, AReadOnlyDataFolderIsNamedOnceAndThePageStays) {
  // Owner write permission is dropped from the temporary folder. Boxes from loading are cleared
  // first, so the single expected box is the one from Forward.
  WizardWalk w;
  w.loadData();
  namespace fs = std::filesystem;
  fs::permissions(w.dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  w.h.forgetBoxes();
  // The checks run inside runWithoutRoot, whose result must be true.
  EXPECT_TRUE(runWithoutRoot([&] {
    w.forward();
    expectPage(w, 0);
    ASSERT_EQ(w.h.boxes.size(), 1u);
    EXPECT_NE(w.h.boxes[0].text.find("in the folder " + w.dir.path() + " ("), std::string::npos)
        << w.h.boxes[0].text;
  }));
}

// Forward from page 0 re-applies the defaults and overwrites edits, but Forward from later pages
// keeps them. That is why con1name is "edited" after page 1 and "baseline" after returning to page
// 0.
TEST(WizardWalk, DataPageIsCommittedOncePerForwardFromIt) {
  WizardWalk w;
  w.loadData();
  w.forward();
  w.f("con1name").setText("edited");
  w.forward();  // Input Parameters -> Output Options keeps the edit
  EXPECT_EQ(w.text("con1name"), "edited");
  w.back();
  w.back();
  expectPage(w, 0);
  EXPECT_FALSE(w.enabled("tbBack"));
  EXPECT_FALSE(w.visible("btnReset"));
  EXPECT_FALSE(w.visible("btnSample"));
  // Back on page 0 is a no-op, not an underflow to page -1.
  w.back();  // nothing below the Data page
  expectPage(w, 0);
  w.forward();
  EXPECT_EQ(w.text("con1name"), "baseline");
}

// The instructions overlay, opened from the toolbar or the menu, never changes the current page.
// About is counted by the host.
TEST(WizardWalk, InstructionsOverlayLeavesThePageAlone) {
  WizardWalk w;
  w.loadData();
  w.forward();
  w.forward();
  w.f("tbHelp").click();
  EXPECT_TRUE(w.visible("fraInstructions"));
  w.f("btnCloseInst").click();
  EXPECT_FALSE(w.visible("fraInstructions"));
  w.f("mnuHelpInstructions").click();
  EXPECT_TRUE(w.visible("fraInstructions"));
  expectPage(w, 2);
  w.f("mnuHelpAbout").click();
  EXPECT_EQ(w.h.aboutShows, 1);
}

// Page 7 is not one of the four: showPage leaves the frame and status text from page 2 untouched.
TEST(WizardPages, ShowPageSetsFrameAndStatusOnlyForKnownPages) {
  FakeHost h;
  MainLogic app(h.host());
  app.st.vFormNum = 2;
  showPage(app);
  EXPECT_TRUE(app.frmMain["fraOutput"].visible());
  EXPECT_FALSE(app.frmMain["fraData"].visible());
  app.st.vFormNum = 7;
  showPage(app);
  EXPECT_TRUE(app.frmMain["fraOutput"].visible());
  EXPECT_EQ(app.frmMain["sbStatusBar"].text(),
            "Select the display options you would like in your output file");
}

// Before a data file is loaded, Forward leaves the page at 0 while Help stays usable.
TEST(WizardPages, ToolbarNeedsALoadedDataFile) {
  FakeHost h;
  MainLogic app(h.host());
  app.frmMain["tbForward"].click();
  EXPECT_EQ(app.st.vFormNum, 0);
  EXPECT_TRUE(app.frmMain["tbHelp"].enabled());
}

// One print scenario. The selection is given as start and length, answer is the dialog's choice
// with nullopt meaning Cancel, offered says whether the dialog offered a selection range, and
// printed is what reached the printer.
struct PrintCase {
  const char* name;
  int selStart, selLength;
  std::optional<PrintRange> answer;
  bool offered;
  std::vector<std::string> printed;
};

// The text is "line one\nline two\n" (18 characters). Start 5, length 3 gives "one". Start 14,
// length 40 begins at the "t" of "two" and is clipped to the end, giving "two\n".
TEST(PrintSummary, PrintsWhatTheDialogChose) {
  const std::vector<PrintCase> cases = {
      {"no selection", 0, 0, PrintRange::All, false, {"line one\nline two\n"}},
      {"selection", 5, 3, PrintRange::Selection, true, {"one"}},
      {"selection, All chosen", 5, 3, PrintRange::All, true, {"line one\nline two\n"}},
      {"cancel", 5, 3, std::nullopt, true, {}},
      {"selection past the end", 14, 40, PrintRange::Selection, true, {"two\n"}},
  };
  // Each case gets a fresh host and logic, so dialog answers and printed output from one case
  // never leak into the next.
  for (const auto& c : cases) {
    FakeHost h;
    MainLogic app(h.host());
    app.frmMain["rtbSummary"].setText("line one\nline two\n");
    app.frmMain["rtbSummary"].select(c.selStart, c.selLength);
    h.printDialogAnswers.push_back(c.answer);
    app.frmMain["btnPrtSum"].click();
    EXPECT_EQ(h.printDialogOffers, std::vector<bool>{c.offered}) << c.name;
    EXPECT_EQ(h.printed, c.printed) << c.name;
  }
}

}  // namespace
}  // namespace tabrix::test
