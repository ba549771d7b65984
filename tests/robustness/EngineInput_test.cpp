// SPDX-License-Identifier: GPL-3.0-or-later
// Bad control and data files given to scorva, run as the program it is: every fault ends
// with exit status 2 and a message naming the file and the line, never a crash.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Process.h"
#include "support/TestFiles.h"

namespace tabrix::test {
namespace {

// A small complete control file: 4 observers, 5 stimuli with names, two conditions,
// removals, an exclusion, displays shown and saved.
const std::vector<std::string> kControl = {
    "Colour ratings",
    "0000400005",
    "    1",
    "colours.dat",
    "(4I5)",
    "00005",
    "    90000100002000030000400005",
    "099990000100002000030000400005",
    "00002",
    "warm      00000000010000100002",
    "cool      00000000030000100005",
    "red",
    "green",
    "blue",
    "gray",
    "pink",
    "0000300003  -.700000",
    "    4",
    "",
    "",
    "22121             1    .9",
    "COLOURS.sav",
};
const std::vector<std::string> kData = {
    "    1    2    1    5", "    2    3    2    5", "    3    4    3    5",
    "    4    5    4    4", "    5    5    5 9999",
};

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

struct EngineRun : ::testing::Test {
  TempDir dir;
  ProcessResult run(const std::vector<std::string>& control,
                    const std::vector<std::string>& data = kData) {
    dir.write("colours.dat", joined(data));
    const std::string c = dir.write("colours.run", joined(control));
    return runProcess(SCORVA_EXE, {}, dir.path(), c);
  }
  // A fault: status 2, the message on standard error names the file and the line, and the
  // report says the analysis was not run; no saved-output file is left behind.
  void expectFault(const ProcessResult& r, const std::string& where) {
    ASSERT_TRUE(r.exited()) << "ended by signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(where), std::string::npos) << "wanted '" << where << "' in " << r.err;
    EXPECT_NE(r.out.find("the analysis was not run"), std::string::npos) << r.out;
    EXPECT_FALSE(readFile(dir.path() + "COLOURS.sav").size() > 0);
  }
};

TEST_F(EngineRun, TheWholeFilesRunCleanly) {
  const ProcessResult r = run(kControl);
  ASSERT_TRUE(r.exited());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(readFile(dir.path() + "COLOURS.sav").size(), 0u);
}

TEST_F(EngineRun, EachControlLineMissingInTurnIsAFault) {
  for (std::size_t i = 0; i < kControl.size(); ++i) {
    SCOPED_TRACE("without line " + std::to_string(i + 1));
    std::vector<std::string> c = kControl;
    c.erase(c.begin() + static_cast<long>(i));
    expectFault(run(c), "control file (standard input), line ");
  }
}

// Every digit run outside the title and the names turned into letters: the message names
// exactly the line that was changed.
TEST_F(EngineRun, EachNumberReplacedByLettersIsAFaultOnItsLine) {
  const std::regex digits("[0-9]+");
  int cases = 0;
  for (std::size_t i = 1; i < kControl.size(); ++i) {
    if (i >= 11 && i <= 15) continue;  // stimulus names: any text
    const std::string& line = kControl[i];
    for (auto m = std::sregex_iterator(line.begin(), line.end(), digits);
         m != std::sregex_iterator(); ++m) {
      std::string changed = line;
      for (std::size_t k = 0; k < static_cast<std::size_t>(m->length()); ++k)
        changed[static_cast<std::size_t>(m->position()) + k] = static_cast<char>('a' + k % 26);
      SCOPED_TRACE("line " + std::to_string(i + 1) + " as " + changed);
      std::vector<std::string> c = kControl;
      c[i] = changed;
      expectFault(run(c), "control file (standard input), line " + std::to_string(i + 1) + ":");
      ++cases;
    }
  }
  EXPECT_GE(cases, 15);
}

// Inputs the fuzzer found: each once stopped the reader with undefined behaviour.
TEST_F(EngineRun, ValuesTooLargeForTheirFieldAreFaults) {
  std::vector<std::string> c = kControl;
  c[19] = "000010000100006";  // one value of eleven digits as the number of components
  expectFault(run(c), "control file (standard input), line 20:");
  c[19] = "1e+10    2";
  expectFault(run(c), "control file (standard input), line 20:");
}

struct DataCase {
  const char* name;
  std::vector<std::string> data;
  const char* where;
};

TEST_F(EngineRun, DataFilesThatDoNotMatchTheControlFileAreFaultsOnTheirLine) {
  auto with = [](std::size_t line, const std::string& text) {
    std::vector<std::string> d = kData;
    d[line] = text;
    return d;
  };
  std::vector<std::string> shorter(kData.begin(), kData.end() - 1);
  std::vector<std::string> longer = kData;
  longer.push_back("    1    1    1    1");
  std::vector<std::string> blankTail = kData;
  blankTail.push_back("");
  blankTail.push_back("   ");
  const DataCase cases[] = {
      {"shorter", shorter, "data file colours.dat, line 5: the file ends here"},
      {"longer", longer, "data file colours.dat, line 6:"},
      {"four-column field", with(0, "   1    2    1    5"), "data file colours.dat, line 1:"},
      {"six-column field", with(1, "     2    3    2    5"), "data file colours.dat, line 2:"},
      {"three fields", with(2, "    3    4    3"), "data file colours.dat, line 3:"},
      {"letters", with(3, "    4  abc    4    4"), "data file colours.dat, line 4:"},
      {"sign inside", with(4, "    5  5-5    5 9999"), "data file colours.dat, line 5:"},
      {"NUL bytes", with(0, std::string("    1\0\0\0\0\0    1    5", 20)),
       "data file colours.dat, line 1:"},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectFault(run(kControl, c.data), c.where);
  }
  // Blank lines after the last stimulus are no more lines.
  const ProcessResult r = run(kControl, blankTail);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(EngineRun, AMissingDataFileIsAFaultNamingIt) {
  std::vector<std::string> c = kControl;
  c[3] = "nowhere.dat";
  expectFault(run(c), "data file nowhere.dat: cannot be opened");
  c[3] = dir.path();  // a folder
  const ProcessResult r = run(c);
  ASSERT_TRUE(r.exited());
  EXPECT_EQ(r.status, 2) << r.err;
}

// The largest observer count the front end can write: the reader checks it against the
// data without building anything of that size first.
TEST_F(EngineRun, TheLargestObserverCountIsCheckedAgainstTheData) {
  std::vector<std::string> c = kControl;
  c[1] = "3276600005";
  c[4] = "(32766I5)";
  c[17] = "";
  std::vector<std::string> data;
  std::string line;
  for (int o = 0; o < 32766; ++o) line += "    1";
  for (int s = 0; s < 5; ++s) data.push_back(line);
  data[2].pop_back();  // one column short
  expectFault(run(c, data), "data file colours.dat, line 3:");
  c[1] = "3276700005";  // one more than the record format says
  expectFault(run(c, data), "control file (standard input), line 5:");
}

}  // namespace
}  // namespace tabrix::test
