#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine.hpp"
#include "report.hpp"

namespace scorva {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

const fs::path kData = SCORVA_TEST_DATA;

class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("scorva_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(kData / "colours.dat", dir_ / "colours.dat");
  }
  void TearDown() override { fs::remove_all(dir_); }

  int runWith(const std::string& control, std::string folder = {}) {
    std::istringstream in(control);
    report_.str("");
    err_.str("");
    return run(in, report_, err_, RunOptions{folder.empty() ? dir_.string() : folder});
  }

  fs::path dir_;
  std::ostringstream report_, err_;
};

// The report and the saved-output file of a small example, against files written out
// and checked by hand.
TEST_F(EngineRun, ReportAndSavedOutputOfTheColourExample) {
  EXPECT_EQ(runWith(slurp(kData / "colours.run")), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(report_.str(), slurp(kData / "colours.out.expected"));
  EXPECT_EQ(slurp(dir_ / "COLOURS.sav"), slurp(kData / "colours.sav.expected"));
  for (const auto& e : fs::directory_iterator(dir_))  // no temporary file is left behind
    EXPECT_TRUE(e.path().filename() == "colours.dat" || e.path().filename() == "COLOURS.sav")
        << e.path();
}

// The target cannot be replaced (a folder of that name stands there): the run says so,
// leaves what was there and no temporary file.
TEST_F(EngineRun, SavedOutputIsWrittenWholeOrNotAtAll) {
  fs::create_directory(dir_ / "COLOURS.sav");
  spit(dir_ / "COLOURS.sav" / "keep", "earlier\n");
  EXPECT_EQ(runWith(slurp(kData / "colours.run")), 1);
  EXPECT_EQ(slurp(dir_ / "COLOURS.sav" / "keep"), "earlier\n");
  EXPECT_NE(report_.str().find("Error: the saved-output file COLOURS.sav was not written"),
            std::string::npos);
  EXPECT_NE(err_.str().find("COLOURS.sav was not written"), std::string::npos);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2);  // the data file and the folder
}

// A fault stops the run with status 2 and the same message on standard error and at the
// top of the report; nothing else is written.
TEST_F(EngineRun, FaultsStopTheRunWithStatusTwo) {
  const std::string control = slurp(kData / "colours.run");
  struct Case {
    std::string control;
    std::string data;  // empty: the good data file
    std::string message;
  };
  std::string noThreshold = control.substr(0, control.find("22121"));
  std::string badDat = "    1    2    1    5\r\n    2    3    2    5\r\n";
  const Case cases[] = {
      {"Colour ratings\r\n00004 0005\r\n", "",
       "control file (standard input), line 2: expected the numbers of observers and stimuli"},
      {noThreshold, "",
       "control file (standard input), line 21: the file ends here; expected the line of "
       "nineteen display flags"},
      {control, badDat + "    3    4    3\r\n    4    5 9999    5\r\n    5    5    5    1\r\n",
       "data file colours.dat, line 3: expected 4 fields of five characters (20 characters), "
       "found 15 characters"},
      {control, badDat + "    3    4    x    5\r\n    4    5 9999    5\r\n    5    5    5    1\r\n",
       "data file colours.dat, line 3: expected an integer in columns 11-15 (observer 3)"},
      {control, badDat, "data file colours.dat, line 3: the file ends here; expected 5 lines"},
      {control, badDat + badDat + badDat, "data file colours.dat, line 6: expected 5 lines"},
  };
  for (const auto& k : cases) {
    spit(dir_ / "colours.dat", k.data.empty() ? slurp(kData / "colours.dat") : k.data);
    EXPECT_EQ(runWith(k.control), 2) << k.message;
    EXPECT_EQ(err_.str().rfind("scorva: " + k.message, 0), 0u) << err_.str();
    EXPECT_EQ(report_.str().rfind("scorva: the analysis was not run.\nError: " + k.message, 0), 0u)
        << report_.str();
    EXPECT_FALSE(fs::exists(dir_ / "COLOURS.sav"));
  }
  fs::remove(dir_ / "colours.dat");
  EXPECT_EQ(runWith(control), 2);
  EXPECT_NE(err_.str().find("data file colours.dat: cannot be opened"), std::string::npos);
}

TEST(Scattergram, SixtyColumnsTwentyRowsAndLabelledAxes) {
  std::string s = scattergram({0, 1, 2, 2, NAN}, {10, 20, 30, 30, 5}, "Mean", "Mean Z");
  std::istringstream in(s);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 24u);  // legend, 20 rows, axis, values, name
  EXPECT_EQ(lines[0].rfind("Vertical: Mean Z; horizontal: Mean", 0), 0u);
  EXPECT_EQ(lines[1], "    30.000 |" + std::string(59, ' ') + "2|");  // two points at (2, 30)
  EXPECT_EQ(lines[20], "    10.000 |*" + std::string(59, ' ') + "|");
  EXPECT_EQ(lines[11].substr(0, 12), "    19.474 |");
  EXPECT_EQ(lines[21], std::string(11, ' ') + "+" + std::string(60, '-') + "+");
  EXPECT_EQ(lines[22].substr(12, 5), "0.000");
  EXPECT_EQ(lines[22].substr(lines[22].size() - 5), "2.000");
  EXPECT_NE(lines[23].find("Mean"), std::string::npos);
}

}  // namespace
}  // namespace scorva
