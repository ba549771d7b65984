// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter files beside the data as the wizard writes and reads them: the default one
// kept one generation back and never written over when read-only, and files that are not
// parameter files refused by Open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WizardWalk.h"
#include "app/NumericText.h"
#include "paramfile/FileCommands.h"
#include "paramfile/ParamFile.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

// Leaves read permission for owner, group and others and takes away every write bit.
void makeReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Back from the Summary page to Output Options, a new title, and Forward again.
void arriveAgainWithTitle(WizardWalk& w, std::string title) {
  // Two Backs go from the Summary page to the parameter page, and two Forwards return. In a void
  // helper the ASSERT ends only the helper, not the calling test.
  w.back();
  w.back();
  w.f("intitle").setText(title);
  w.forward();
  w.forward();
  ASSERT_EQ(w.app.st.vFormNum, 3);
}

// A differing file already at the default name is moved to the "~" name. Arriving with the same
// parameters rewrites neither file. Arriving with other parameters makes the previous default file
// the kept one.
TEST(DefaultParamFile, APreviousFileThatDiffersIsKeptOneGenerationBack) {
  WizardWalk w;
  w.dir.write("RATE.tbx", "the user's own file\r\n");
  w.toSummary();
  ASSERT_EQ(w.app.st.vFormNum, 3);
  const std::string first = readFile(w.tbxPath());
  EXPECT_NE(first.find("\r\n"), std::string::npos);
  EXPECT_EQ(readFile(w.tbxPath() + "~"), "the user's own file\r\n");

  // The same parameters again: nothing to keep, nothing rewritten.
  arriveAgainWithTitle(w, w.text("intitle"));
  EXPECT_EQ(readFile(w.tbxPath()), first);
  EXPECT_EQ(readFile(w.tbxPath() + "~"), "the user's own file\r\n");

  // Other parameters: the file of the first arrival becomes the one kept.
  arriveAgainWithTitle(w, "second title");
  EXPECT_NE(readFile(w.tbxPath()).find("\"second title\""), std::string::npos);
  EXPECT_EQ(readFile(w.tbxPath() + "~"), first);
  // gtest streams the message only on failure, so boxes[0] is read only when a box exists.
  EXPECT_TRUE(w.h.boxes.empty()) << w.h.boxes[0].text;
}

// A read-only default file blocks neither the Summary page nor its summary, and it is left as it
// was with no "~" copy. One box names it as read-only. A later Save answered Yes still leaves it,
// with a second box saying read-only.
TEST(DefaultParamFile, AReadOnlyFileIsNeverReplacedAndTheRoadGoesOn) {
  WizardWalk w;
  const std::string own = w.dir.write("RATE.tbx", "read-only parameters\r\n");
  makeReadOnly(own);
  w.loadData();
  w.forward();
  w.fillOutputScale();
  w.forward();
  w.forward();
  EXPECT_EQ(w.app.st.vFormNum, 3) << "the Summary page is reached";
  EXPECT_FALSE(w.text("rtbSummary").empty());
  EXPECT_EQ(readFile(own), "read-only parameters\r\n");
  EXPECT_FALSE(fs::exists(own + "~"));
  ASSERT_EQ(w.h.boxes.size(), 1u);
  EXPECT_EQ(w.h.boxes[0].style, 64);
  EXPECT_NE(w.h.boxes[0].text.find(own + " is read-only"), std::string::npos) << w.h.boxes[0].text;

  // Save, answered Yes, does not replace it either.
  w.h.forgetBoxes();
  w.h.answers.push_back(Answer::Yes);
  fileSave(w.app);
  EXPECT_EQ(readFile(own), "read-only parameters\r\n");
  ASSERT_EQ(w.h.boxes.size(), 2u);
  EXPECT_NE(w.h.boxes[1].text.find("read-only"), std::string::npos) << w.h.boxes[1].text;
}

// The example's parameter file with one line replaced (1-based).
std::string withLine(const std::string& bytes, int line, const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  lines[std::size_t(line - 1)] = text;
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Starts with the little-endian byte order mark and follows each ASCII byte with a zero byte,
// which gives UTF-16LE text.
std::string utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(ParamFileOpen, AFileThatIsNotAParameterFileIsRefusedAndThePageKept) {
  const std::string example = readFile(std::string(TABRIX_EXAMPLES) + "/PARKS.tbx");
  std::string csv = "site,a,b\r\n";
  for (int i = 0; i < 120; ++i) csv += "1,2,3\r\n";
  std::string binary = "\x89PNG\r\n\x1a\n";
  // The length argument keeps the embedded zero bytes, which the plain char* constructor would
  // stop at.
  binary += std::string("\0\0\0\rIHDR", 8);
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"binary bytes", binary, "(it holds binary bytes)"},
      {"UTF-16", utf16(example), "(it is UTF-16 text)"},
      {"a data file", csv, "line 2 (the number of responses) holds \"1,2,3\", not a whole number"},
      {"too few lines", "\"title\"\r\n5\r\n\"1\"\r\n",
       "(it has 3 lines; a parameter file has 100)"},
      {"a count line that is not a number", withLine(example, 24, "two"),
       "line 24 (the number of conditions) holds \"two\", not a whole number"},
      {"an empty count line", withLine(example, 43, ""), "line 43"},
      {"a count beyond 16 bits", withLine(example, 40, "99999"), "line 40"},
      {"a display flag outside 0-2", withLine(example, 60, "3"),
       "line 60 (the display flag of output section 1) holds \"3\", where 0, 1 or 2 belongs"},
      {"a save flag outside 0-2", withLine(example, 97, "-1"), "line 97"},
  };
  // Each case uses a fresh walk on the parameter page with typed values. A refused Open shows one
  // box naming the path and the reason, and it leaves the page fields, the title, the response
  // count and the display flags as they were.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WizardWalk w;
    w.loadData();
    w.forward();
    w.f("intitle").setText("typed on the page");
    w.f("rem1").setText("4");
    const std::string title = w.app.st.vInTitle;
    const std::int16_t responses = w.app.st.vNumValues;
    const auto flags = w.app.st.vOutDis;
    w.h.forgetBoxes();
    const std::string path = w.dir.write("other.tbx", c.bytes);
    w.h.openAnswers.push_back(path);
    EXPECT_TRUE(fileOpen(w.app).isRefused());
    ASSERT_EQ(w.h.boxes.size(), 1u);
    const std::string& text = w.h.boxes[0].text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("not a Tabrix parameter file"), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(w.text("intitle"), "typed on the page");
    EXPECT_EQ(w.text("rem1"), "4");
    EXPECT_EQ(w.app.st.vInTitle, title);
    EXPECT_EQ(w.app.st.vNumValues, responses);
    EXPECT_EQ(w.app.st.vOutDis, flags);
  }
  // The writer's own files, by hand with a lone LF and a hundred-and-first line, still open.
  WizardWalk w;
  w.loadData();
  w.forward();
  // The appended CRLF adds an empty 101st line.
  std::string edited = withLine(example, 1, "\"by hand\"") + "\r\n";
  edited.replace(edited.find("\r\n"), 2, "\n");
  w.h.openAnswers.push_back(w.dir.write("hand.tbx", edited));
  EXPECT_TRUE(fileOpen(w.app).isDone());
  EXPECT_EQ(w.text("intitle"), "by hand");
  EXPECT_TRUE(w.h.boxes.empty());
}

}  // namespace
}  // namespace tabrix::test
