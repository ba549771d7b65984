// SPDX-License-Identifier: GPL-3.0-or-later
// Random parameter files across both programs: whatever the Summary page accepts either
// reads in the engine, or the check before the run stops it with a message naming a page
// field. The engine never has to refuse a control file Tabrix lets through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/FieldRegistry.h"
#include "engine.hpp"
#include "engine/ControlFile.h"
#include "engine/PreRunCheck.h"
#include "paramfile/ParamFile.h"
#include "params/ParamRules.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "support/TestFiles.h"
#include "wizard/Wizard.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

const char* const kFields[] = {"Output scale:",
                               "Input scale:",
                               "# of Conditions:",
                               "Condition ",
                               "Data file",
                               "Poor correlation with group:",
                               "Observers to exclude:",
                               "Stimuli to exclude:",
                               "# of Components to be Printed:",
                               "Minimum Eigenvalue:",
                               "Threshold Correlation Coefficient:"};

bool namesAField(const std::string& message) {
  for (const char* f : kFields)
    if (message.rfind(f, 0) == 0) return true;
  return false;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// The photos example (12 observers, 35 named stimuli) on the Summary page with its own
// parameter file.
struct Session {
  TempDir dir;
  FakeHost h;
  MainLogic app{h.host()};
  std::vector<std::string> baseline;  // the example's parameter file, line by line

  Session() {
    fs::copy_file(std::string(TABRIX_EXAMPLES) + "/PHOTOS.csv", dir.path() + "PHOTOS.csv");
    app.frmMain["missingValue"].type("-1");
    h.openAnswers.push_back(dir.path() + "PHOTOS.csv");
    app.frmMain["btnOpenData"].click();
    app.frmMain["tbForward"].click();
    std::ifstream tbx(std::string(TABRIX_EXAMPLES) + "/PHOTOS.tbx", std::ios::binary);
    std::ostringstream bytes;
    bytes << tbx.rdbuf();
    baseline = lines(bytes.str());
  }
};

TEST(PreRunProperty, WhatTheSummaryAcceptsRunsOrIsStoppedWithAFieldNamed) {
  Session s;
  ASSERT_EQ(s.baseline.size(), 100u);
  std::mt19937 rng(20261217);
  auto pick = [&rng](const std::vector<std::string>& pool) {
    return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
  };
  const std::vector<std::string> numbers = {
      "",    "0",  "1",     "2",      "5",     "9",      "10",     "12",    "35", "36",
      "99",  "-3", "2.5",   "0.4",    "1e400", "1e-400", "abc",    " 7 ",   "+3", "00012",
      "-.7", ".9", "99999", "100000", "-1",    "123456", "000012", "0.0001"};
  const std::vector<std::string> names = {"", "A", "baseline", "Elevenchars", "ten chars!", "x y"};
  const std::vector<std::string> integers = {"0",  "1",  "3",     "5",     "6",   "7", "10",
                                             "11", "-1", "32767", "40000", "abc", ""};
  // Boxes a user types into after opening the file; Enter in a multi-line box included.
  const std::vector<std::string> typedBoxes = {"exob1", "exob2",  "exstim1",       "rem3",
                                               "out3",  "con1to", "scatterthresh", "con2name"};
  const std::vector<std::string> typed = {"1\n2", "3", "99", "", "abc", "40", "0.5"};

  const fs::path params = s.dir.path() + "CASE.tbx";
  int summaryRefused = 0, stopped = 0, ran = 0;
  for (int n = 0; n < 300; ++n) {
    std::vector<std::string> file = s.baseline;
    const int changes = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int k = 0; k < changes; ++k) {
      const int line = std::uniform_int_distribution<int>(1, 100)(rng);
      std::string& item = file[std::size_t(line - 1)];
      if (line == 2 || line == 24 || line == 40 || line == 41 || line == 43)
        item = pick(integers);
      else if (line >= 60 && line <= 97)
        item = pick({"0", "1", "2"});
      else if (line >= 25 && line <= 39 && (line - 25) % 3 == 0)
        item = "\"" + pick(names) + "\"";
      else if (line > 2)
        item = "\"" + pick(numbers) + "\"";
    }
    // Display 13 on in every other case, so the principal-component options count.
    if (n % 2 == 0) file[83] = "1";
    std::string text;
    for (const std::string& l : file) text += l + "\r\n";
    s.dir.write("CASE.tbx", text);
    // A file the reader refuses never reaches the page, like one the Summary refuses.
    if (!readInFile(s.app.st, params.string()).ok || !putParameters(s.app)) {
      ++summaryRefused;
      continue;
    }
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
      s.app.frmMain[pick(typedBoxes)].type(pick(typed));
    s.h.forgetBoxes();

    const std::string trace = "case " + std::to_string(n) + ":\n" + text;
    if (summaryArrivalCheck(s.app).isRefused()) {
      ++summaryRefused;
      continue;
    }
    if (auto fault = preRunFault(runParameters(s.app.st, s.app.frmMain))) {
      EXPECT_TRUE(namesAField(*fault)) << *fault << "\n" << trace;
      ++stopped;
      continue;
    }
    std::ostringstream control;
    if (writeControlFile(runParameters(s.app.st, s.app.frmMain), control).emptyThreshold) continue;
    // What `scorva --check` does with the arguments Run passes, in this process.
    std::istringstream in(control.str());
    std::ostringstream report, errors;
    const std::vector<std::string> pca = componentArguments(runParameters(s.app.st, s.app.frmMain));
    scorva::RunOptions options;
    options.folder = s.dir.path();
    options.checkOnly = true;
    options.components = pca[1];
    options.minEigenvalue = pca[3];
    if (scorva::run(in, report, errors, options) == 0)
      ++ran;
    else
      ADD_FAILURE() << "the engine refused: " << errors.str() << "\n" << control.str() << trace;
  }
  // The cases reach every outcome, so none of the three is empty by accident.
  EXPECT_GT(summaryRefused, 10);
  EXPECT_GT(stopped, 10);
  EXPECT_GT(ran, 10);
}

}  // namespace
}  // namespace tabrix::test
