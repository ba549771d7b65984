// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "control.hpp"
#include "engine.hpp"
#include "file_text.hpp"
#include "limits.hpp"
#include "numtext.hpp"
#include "progress.hpp"
#include "reliability.hpp"
#include "report.hpp"

namespace scorva {
namespace {

namespace fs = std::filesystem;

using test::FileSizeLimit;
using test::slurp;
using test::spit;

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
    RunOptions options;
    options.folder = folder.empty() ? dir_.string() : folder;
    return runWith(control, options);
  }
  int runWith(const std::string& control, const RunOptions& options) {
    std::istringstream in(control);
    report_.str("");
    err_.str("");
    return run(in, report_, err_, options);
  }
  RunOptions options() const {
    RunOptions o;
    o.folder = dir_.string();
    return o;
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

// A saved-output file that cannot be written whole (a full disk): the run says so with
// status 1, leaves the earlier file and no temporary. A name that holds a folder is not
// replaced at all: the run is refused before it starts.
TEST_F(EngineRun, SavedOutputIsWrittenWholeOrNotAtAll) {
  spit(dir_ / "COLOURS.sav", "earlier\n");
  {
    FileSizeLimit full(16);
    EXPECT_EQ(runWith(slurp(kData / "colours.run")), 1);
  }
  EXPECT_EQ(slurp(dir_ / "COLOURS.sav"), "earlier\n");
  EXPECT_NE(report_.str().find("Error: the saved-output file COLOURS.sav was not written"),
            std::string::npos);
  EXPECT_NE(err_.str().find("COLOURS.sav was not written"), std::string::npos);
  EXPECT_NE(err_.str().find("\nerror 0 disk the saved-output file COLOURS.sav was not written: "),
            std::string::npos)
      << err_.str();
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2);  // the data file and the earlier saved output

  fs::remove(dir_ / "COLOURS.sav");
  fs::create_directory(dir_ / "COLOURS.sav");
  spit(dir_ / "COLOURS.sav" / "keep", "earlier\n");
  report_.str("");
  err_.str("");
  EXPECT_EQ(runWith(slurp(kData / "colours.run")), 2);
  EXPECT_EQ(slurp(dir_ / "COLOURS.sav" / "keep"), "earlier\n");
  EXPECT_NE(err_.str().find("COLOURS.sav is a folder, not a regular file"), std::string::npos)
      << err_.str();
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
  // Counts the data file cannot hold are refused from its size, before anything of their
  // size is allocated (99999 x 99999 ratings would not fit in memory).
  std::string huge = control;
  huge.replace(huge.find("0000400005"), 10, "9999999999");
  huge.replace(huge.find("(4I5)"), 5, "(99999I5)");
  huge.replace(huge.find("red\r\n"), std::string("red\r\ngreen\r\nblue\r\ngray\r\npink").size(),
               "NO NAMES");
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
      {huge, "", "data file colours.dat, line 1: expected 99999 fields of five characters"},
      // The file is read in pieces: a line longer than a piece (its trailing blanks are
      // allowed), and a fault on the last line, which has no line end.
      {control,
       badDat + "    3    4    3    5" + std::string(600000, ' ') +
           "\r\n    4    5 9999    5\r\n    5    5    5    x",
       "data file colours.dat, line 5: expected an integer in columns 16-20 (observer 4)"},
      {control, badDat + "    3    4    3    5" + std::string(600000, '9') + "\r\n",
       "data file colours.dat, line 3: expected 4 fields of five characters (20 characters), "
       "found 600020 characters"},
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

// The saved-output file may not be the data file or the control file, whatever the name
// that reaches them; the run stops before the analysis and both stay as they were.
TEST_F(EngineRun, SavedOutputThatIsAnInputFileIsRefused) {
  const std::string control = slurp(kData / "colours.run");
  const std::string ratings = slurp(dir_ / "colours.dat");
  spit(dir_ / "colours.run", control);
  fs::create_hard_link(dir_ / "colours.dat", dir_ / "LINK.dat");
  fs::create_symlink(dir_ / "colours.run", dir_ / "CTL.sav");
  const int controlFd = ::open((dir_ / "colours.run").c_str(), O_RDONLY);
  ASSERT_GE(controlFd, 0);
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"colours.dat", "other than the data file"},
      {"./colours.dat", "other than the data file"},
      {"LINK.dat", "other than the data file"},
      {(dir_ / "colours.dat").string(), "other than the data file"},
      {"colours.run", "other than the control file itself"},
      {"CTL.sav", "other than the control file itself"},
  };
  RunOptions o = options();
  o.controlFd = controlFd;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::string named = control;
    named.replace(named.find("COLOURS.sav"), 11, k.name);
    EXPECT_EQ(runWith(named, o), 2);
    EXPECT_EQ(err_.str().rfind("scorva: control file (standard input), line 22: expected a "
                               "saved-output file name " +
                                   k.message,
                               0),
              0u)
        << err_.str();
    EXPECT_EQ(slurp(dir_ / "colours.dat"), ratings);
    EXPECT_EQ(slurp(dir_ / "colours.run"), control);
  }
  ::close(controlFd);
}

// --check reads both files and stops: status 0 or the fault, no report, no saved output.
// The component arguments are read (and checked) on the same road.
TEST_F(EngineRun, CheckOnlyReadsAndWritesNothing) {
  const std::string control = slurp(kData / "colours.run");
  RunOptions o = options();
  o.checkOnly = true;
  EXPECT_EQ(runWith(control, o), 0) << err_.str();
  EXPECT_EQ(report_.str(), "");
  EXPECT_EQ(err_.str(), "");
  EXPECT_FALSE(fs::exists(dir_ / "COLOURS.sav"));

  o.minEigenvalue = "abc";
  EXPECT_EQ(runWith(control, o), 2);
  EXPECT_EQ(err_.str(),
            "scorva: argument --min-eigenvalue: expected the minimum eigenvalue as a number, "
            "found \"abc\"\n"
            "error 0 min-eigenvalue argument --min-eigenvalue: expected the minimum eigenvalue "
            "as a number, found \"abc\"\n");
  EXPECT_EQ(report_.str(), "");

  o.minEigenvalue.reset();
  spit(dir_ / "colours.dat", "    1    2    1    5\r\n    2    3    x    5\r\n");
  EXPECT_EQ(runWith(control, o), 2);
  EXPECT_EQ(err_.str().rfind("scorva: data file colours.dat, line 2: expected an integer", 0), 0u)
      << err_.str();
  // The same fault for the front-end: its line and its input as words of their own.
  EXPECT_NE(err_.str().find("\nerror 2 data data file colours.dat, line 2: expected an integer"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(report_.str(), "");
  EXPECT_FALSE(fs::exists(dir_ / "COLOURS.sav"));
}

// The arguments reach the analysis: one component printed, whatever the line says.
TEST_F(EngineRun, ComponentArgumentsReachTheReport) {
  RunOptions o = options();
  o.components = "1";
  o.minEigenvalue = "";
  EXPECT_EQ(runWith(slurp(kData / "colours.run"), o), 0) << err_.str();
  EXPECT_NE(report_.str().find("Principal components: minimum eigenvalue 1, components to print 1"),
            std::string::npos);
}

// A control file for grid.dat: `observers` x `stimuli`, no names, one condition, no
// removal rules, the display flags given, saved output GRID.sav.
std::string gridControl(int observers, int stimuli = 4, std::string flags = "2  2    2          ") {
  char counts[16], condition[40];
  std::snprintf(counts, sizeof counts, "%05d%05d", observers, stimuli);
  std::snprintf(condition, sizeof condition, "all       0000000001000010%04d", stimuli);
  return std::string("Grid\n") + counts + "\n    1\ngrid.dat\n(" + std::to_string(observers) +
         "I5)\n00005\n   -10000100002000030000400005\n099990000100002000030000400005\n"
         "00001\n" +
         condition + "\nNO NAMES\n\n\n\n\n" + flags + "   .9\nGRID.sav\n";
}

// A grid of `observers` x 4 stimuli: observer 1 gives 3 to everything (no z-scores),
// observer 2 left stimulus 1 unrated. Displays 1, 4 and 9 are saved.
std::string gridData(int observers) {
  std::string d;
  for (int s = 0; s < 4; ++s) {
    for (int o = 0; o < observers; ++o) {
      int v = o == 0 ? 3 : (o == 1 && s == 0) ? 9999 : 1 + (s + o) % 5;
      char f[8];
      std::snprintf(f, sizeof f, "%5d", v);
      d += f;
    }
    d += "\n";
  }
  return d;
}

// Displays 9-12 count observers on their panel lines, never the Mean column; the saved
// output keeps the scale's missing text for raw ratings and leaves a computed value that is
// missing empty.
TEST_F(EngineRun, PanelLinesAndMissingValuesInTheSavedOutput) {
  struct Case {
    int observers;
    std::vector<std::string> panels;
  };
  const Case cases[] = {
      {10, {"(observers 1 to 10 of 10)", "(the Mean column)"}},
      {11, {"(observers 1 to 10 of 11)", "(observers 11 to 11 of 11, and the Mean column)"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.observers);
    spit(dir_ / "grid.dat", gridData(k.observers));
    ASSERT_EQ(runWith(gridControl(k.observers)), 0) << err_.str();
    const std::string report = report_.str();
    const std::string z = report.substr(report.find("Display 9. Z-scores"));
    std::vector<std::string> panels;
    for (std::size_t p = z.find("\n("); p != std::string::npos; p = z.find("\n(", p + 1))
      panels.push_back(z.substr(p + 1, z.find('\n', p + 1) - p - 1));
    EXPECT_EQ(panels, k.panels);

    const std::string saved = slurp(dir_ / "GRID.sav");
    const std::string raw = saved.substr(0, saved.find("[display 4]"));
    EXPECT_NE(raw.find("\n1,,3,-1,"), std::string::npos) << raw;  // the unrated stimulus
    const std::string scores = saved.substr(saved.find("[display 9]"));
    EXPECT_EQ(scores.find("-1,"), std::string::npos) << scores;
    // Observer 1 has no z-scores; observer 2 has none for stimulus 1 alone.
    EXPECT_NE(scores.find("\n1,,,,"), std::string::npos) << scores;
    EXPECT_NE(scores.find("\n2,,,"), std::string::npos) << scores;
    EXPECT_EQ(scores.find("\n2,,,,"), std::string::npos) << scores;
  }
}

// More stimuli than the saved output gathers at once: every line holds its own stimulus's
// ratings, in the observers' order.
TEST_F(EngineRun, SavedLinesFollowTheirStimuliPastTheFirstFew) {
  const int stimuli = 37, observers = 3;
  std::string data, want = "[display 1] Raw ratings\nStimulus,Name,O1,O2,O3\n";
  for (int s = 0; s < stimuli; ++s) {
    want += std::to_string(s + 1) + ",";
    for (int o = 0; o < observers; ++o) {
      const int v = 1 + (s * 3 + o * 2) % 5;
      char f[8];
      std::snprintf(f, sizeof f, "%5d", v);
      data += f;
      want += "," + std::to_string(v);
    }
    data += "\n";
    want += "\n";
  }
  spit(dir_ / "grid.dat", data);
  ASSERT_EQ(runWith(gridControl(observers, stimuli, "2                  ")), 0) << err_.str();
  EXPECT_EQ(slurp(dir_ / "GRID.sav"), want + "\n");
}

// Each observer rates a different half of the stimuli, so no stimulus was rated by everyone:
// the complete-stimuli measures are '.' with a note, while Krippendorff's alpha and the
// pairwise mean correlation use every pairable rating.
TEST_F(EngineRun, SparseDesignStillGetsAgreement) {
  std::string data;
  Eigen::MatrixXd x(12, 4);
  for (int s = 0; s < 12; ++s) {
    for (int o = 0; o < 4; ++o) {
      const bool rated = (s - 3 * o + 12) % 12 < 6;
      const int v = 1 + (s + (o == 1 && s % 3 == 0)) % 5;
      x(s, o) = rated ? v : NAN;
      char f[8];
      std::snprintf(f, sizeof f, "%5d", rated ? v : 9999);
      data += f;
    }
    data += "\n";
  }
  spit(dir_ / "grid.dat", data);
  ASSERT_EQ(runWith(gridControl(4, 12, "  1                ")), 0) << err_.str();
  const std::string r = report_.str();
  EXPECT_NE(r.find("Stimuli rated by every remaining observer: 0\n"), std::string::npos);
  EXPECT_NE(r.find("Cronbach's alpha: .  95% CI [., .]\n"), std::string::npos);
  EXPECT_NE(r.find("ICC(2,1): .  95% CI [., .]  F(., .) = .  p = .\n"), std::string::npos);
  const std::size_t k = r.find("Krippendorff's alpha (interval): ");
  ASSERT_NE(k, std::string::npos);
  const std::string kLine = r.substr(k, r.find('\n', k) - k);
  EXPECT_EQ(kLine.find(": ."), std::string::npos) << kLine;
  EXPECT_EQ(kLine.find("[."), std::string::npos) << kLine;
  EXPECT_NE(kLine.find("(pairable ratings: 24; bootstrap: 1000 resamples, seed 1979)"),
            std::string::npos)
      << kLine;
  const std::size_t p = r.find("Mean inter-observer correlation (pairwise): ");
  ASSERT_NE(p, std::string::npos);
  const std::string pLine = r.substr(p, r.find('\n', p) - p);
  EXPECT_EQ(pLine.find(": ."), std::string::npos) << pLine;
  EXPECT_NE(pLine.find("(pairs: 4)"), std::string::npos) << pLine;
  EXPECT_NE(r.find("Note: the measures over stimuli rated by every remaining observer"),
            std::string::npos);
  // The reliability over every rating has its figures where the ICCs above have none.
  const Reliability rel = reliability(x);
  ASSERT_TRUE(rel.components.fitted());
  for (const std::string& line : std::vector<std::string>{
           "Variance components (REML, every rating): 24 ratings, 4 observers, 12 stimuli",
           "ICC(A,1): " + fixed(rel.agreement1.value, 4) + "  95% CI [" +
               fixed(rel.agreement1.ci.lower, 4) + ", " + fixed(rel.agreement1.ci.upper, 4) + "]",
           "ICC(C,k): " + fixed(rel.consistencyK.value, 4) + "  95% CI [" +
               fixed(rel.consistencyK.ci.lower, 4) + ", " + fixed(rel.consistencyK.ci.upper, 4) +
               "]",
           "k (harmonic mean of ratings per stimulus): 2.000",
           "Interval method of ICC(A,.) and ICC(C,.): profile likelihood (REML)",
           "Note: ICC(A,.) and ICC(C,.), the variance components, E rho^2, Phi and the decision "
           "study use every rating;",
           "Note: McDonald's omega has no value: omega needs at least three stimuli rated by every "
           "observer."})
    EXPECT_NE(r.find("\n" + line), std::string::npos) << line << "\n" << r;
  EXPECT_EQ(r.find("ICC(A,1): ."), std::string::npos);
  EXPECT_EQ(r.find("nan"), std::string::npos);
  EXPECT_EQ(r.find("inf"), std::string::npos);
}

TEST(Arguments, CommandLine) {
  RunOptions o;
  const char* good[] = {"scorva", "--check", "--components", "", "--min-eigenvalue", "0.5"};
  EXPECT_EQ(parseArguments(6, good, o), "");
  EXPECT_TRUE(o.checkOnly);
  EXPECT_EQ(o.components, "");
  EXPECT_EQ(o.minEigenvalue, "0.5");
  const char* json[] = {"scorva", "--json", "out.json"};
  EXPECT_EQ(parseArguments(3, json, o), "");
  EXPECT_EQ(o.jsonPath, "out.json");
  const char* emptyJson[] = {"scorva", "--json", ""};
  EXPECT_NE(parseArguments(3, emptyJson, o), "");
  const char* unknown[] = {"scorva", "--frobnicate"};
  EXPECT_EQ(parseArguments(2, unknown, o), "unknown argument --frobnicate");
  const char* noValue[] = {"scorva", "--components"};
  EXPECT_NE(parseArguments(2, noValue, o).find("needs a value"), std::string::npos);
}

// Progress lines are the only lines on standard error, in the agreed form, never going
// back, ending with "done"; the report is the same as without them.
TEST_F(EngineRun, ProgressLinesOnStandardError) {
  RunOptions o = options();
  o.progress = true;
  // Tied as standard error is to standard output: the progress, said from the engine's own
  // thread while another writes the report, must leave the report whole, and the tie as
  // it was.
  err_.tie(&report_);
  EXPECT_EQ(runWith(slurp(kData / "colours.run"), o), 0);
  EXPECT_EQ(err_.tie(), &report_);
  err_.tie(nullptr);
  EXPECT_EQ(report_.str(), slurp(kData / "colours.out.expected"));
  std::istringstream lines(err_.str());
  const std::regex form("progress (0\\.[0-9][0-9]|1\\.00) [a-z]+");
  double last = 0;
  std::string line, final, stages;
  while (std::getline(lines, line)) {
    final = line;
    ASSERT_TRUE(std::regex_match(line, form)) << line;
    const double fraction = std::stod(line.substr(9, 4));
    EXPECT_GE(fraction, last) << line;
    last = fraction;
    stages += line.substr(14) + ' ';
  }
  EXPECT_EQ(final, "progress 1.00 done");
  EXPECT_NE(stages.find("reading"), std::string::npos);
  EXPECT_NE(stages.find("correlations"), std::string::npos);
  EXPECT_NE(stages.find("report"), std::string::npos);
}

// The bar stands where the table of stage shares puts each part of the run: a part's
// lines lie between the shares before it and the end of its own; the files' part ends
// full before "done", the saved output and the results file counted with the report.
TEST_F(EngineRun, ProgressFollowsTheStageShares) {
  RunOptions o = options();
  o.progress = true;
  o.jsonPath = "colours.json";
  ASSERT_EQ(runWith(slurp(kData / "colours.run"), o), 0);
  ASSERT_TRUE(fs::exists(dir_ / "colours.json"));
  std::istringstream lines(err_.str());
  std::string line;
  std::vector<std::string> parts;
  double lastOfFiles = 0;
  while (std::getline(lines, line)) {
    const double fraction = std::stod(line.substr(9, 4));
    std::string word = line.substr(14);
    if (word == "saving" || word == "results") word = "report";  // the files' part
    if (word == "reliability") word = "correlations";            // said within that part
    if (word == "done") {
      EXPECT_EQ(fraction, 1.0);
      continue;
    }
    double before = 0, share = -1;
    for (const StageShare& s : kStageShares) {
      if (word == s.stage) {
        share = s.share;
        break;
      }
      before += s.share;
    }
    ASSERT_GE(share, 0) << line;
    EXPECT_GE(fraction, std::floor(before * 100) / 100 - 1e-9) << line;
    EXPECT_LE(fraction, before + share + 1e-9) << line;
    if (parts.empty() || parts.back() != word) parts.push_back(word);
    if (word == "report") lastOfFiles = fraction;
  }
  // In the table's order (this run has no components to find).
  EXPECT_EQ(parts, (std::vector<std::string>{"reading", "ratings", "removals", "measures",
                                             "correlations", "report"}));
  EXPECT_GE(lastOfFiles, 0.95);
  double total = 0;
  for (const StageShare& s : kStageShares) total += s.share;
  EXPECT_NEAR(total, 1.0, 1e-9);
}

// A run needing more memory than the machine has left is refused before any work, with
// the figures; nothing is saved.
TEST_F(EngineRun, RunBeyondTheMachinesMemoryIsRefused) {
  RunOptions o = options();
  o.availableMemory = [] { return std::optional<double>(1e6); };
  EXPECT_EQ(runWith(slurp(kData / "colours.run"), o), 2);
  const std::string message =
      "the analysis of 4 observers by 5 stimuli needs about 30 MB of memory; 1.0 MB is "
      "available";
  EXPECT_EQ(err_.str(), "scorva: " + message + "\nerror 0 limits " + message + "\n");
  EXPECT_EQ(report_.str(), "scorva: the analysis was not run.\nError: " + message + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "COLOURS.sav"));
}

// The estimate before the work bounds what is written; a crowd's display 3 is small (its
// observer matrix is left out above 1,000 observers), its memory follows the ratings, and a
// report made large by the ratings' tables is announced.
TEST_F(EngineRun, EstimateBoundsTheReport) {
  std::istringstream in(slurp(kData / "colours.run"));
  const WorkEstimate small = estimateWork(readControl(in));
  EXPECT_EQ(runWith(slurp(kData / "colours.run")), 0);
  const double written = static_cast<double>(report_.str().size());
  EXPECT_GE(small.reportBytes, written);
  EXPECT_LE(small.reportBytes, 3 * written);
  EXPECT_GE(small.savedBytes, static_cast<double>(fs::file_size(dir_ / "COLOURS.sav")));

  Control crowd;
  crowd.observers = 20000;
  crowd.stimuli = 200;
  crowd.flags.fill('1');
  const WorkEstimate big = estimateWork(crowd);
  EXPECT_LT(big.displayBytes[3], 12e6);                   // no 400 million correlations
  EXPECT_LT(big.memoryBytes, 1e9);                        // no observer-by-observer matrix is held
  EXPECT_LT(estimateWork(crowd, true).memoryBytes, 1e9);  // nor for the results file
  crowd.stimuli = 5000;  // 100 million ratings in displays 1, 2 and 9 to 12
  EXPECT_GT(estimateWork(crowd).reportBytes, kLargeReportBytes);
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
