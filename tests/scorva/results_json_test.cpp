// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON results against the text report of the same run: every figure compared is the
// report's text of the JSON's number, and a missing one is null where the report prints '.'.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "control.hpp"
#include "engine.hpp"
#include "file_text.hpp"
#include "limits.hpp"
#include "numtext.hpp"

namespace scorva {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using test::FileSizeLimit;
using test::slurp;
using test::spit;

// The report's text for a JSON number: '.' for null.
std::string text(const Json& v, int decimals) {
  return v.is_null() ? "." : fixed(v.get<double>(), decimals);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The lines of display d, from its heading to the next display.
std::vector<std::string> section(const std::string& report, int d) {
  const std::string head = "Display " + std::to_string(d) + ". ";
  std::size_t p = report.find("\n" + head);
  std::vector<std::string> lines;
  if (p == std::string::npos) return lines;
  p = report.find('\n', report.find('\n', p + 1) + 1) + 1;  // past the heading and its rule
  std::istringstream in(report.substr(p, report.find("\nDisplay ", p) - p));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string after(const std::vector<std::string>& lines, const std::string& label) {
  for (const auto& l : lines)
    if (l.rfind(label + ": ", 0) == 0) return l.substr(label.size() + 2);
  ADD_FAILURE() << "no line " << label;
  return {};
}

std::string withInterval(const Json& e) {
  return text(e["value"], 4) + "  95% CI [" + text(e["ci95"][0], 4) + ", " + text(e["ci95"][1], 4) +
         "]";
}

// The count of observers as the decision table prints it: '.' for none.
std::string count(const Json& v) {
  return v.is_null() ? "." : std::to_string(v.get<long>());
}

// Display 3's figures over every rating against its lines, each level and table row.
void compareReliability(const std::vector<std::string>& s, const Json& g) {
  ASSERT_EQ(g["krippendorffAlphaLevels"].size(), 4u);
  for (const auto& [level, k] : g["krippendorffAlphaLevels"].items()) {
    const std::string line = after(s, "Krippendorff's alpha (" + level + ")");
    EXPECT_EQ(line.substr(0, line.find("  (")), withInterval(k)) << level;
  }
  EXPECT_EQ(g["krippendorffAlphaLevels"]["interval"], g["krippendorffAlphaInterval"]);
  const Json& w = g["omega"];
  EXPECT_EQ(after(s, "McDonald's omega (total)"),
            text(w["value"], 4) + "  (one-factor minimum-residual fit; observers: " +
                std::to_string(w["observers"].get<int>()) +
                ", stimuli: " + std::to_string(w["stimuli"].get<int>()) + ")");
  const Json& v = g["varianceComponents"];
  EXPECT_EQ(after(s, "Variance components (REML, every rating)"),
            std::to_string(v["ratings"].get<long>()) + " ratings, " +
                std::to_string(v["observers"].get<int>()) + " observers, " +
                std::to_string(v["stimuli"].get<int>()) + " stimuli");
  for (const char* c : {"stimulus", "observer", "residual"}) {
    std::string name = std::string(c) + " variance";
    name[0] = static_cast<char>(std::toupper(name[0]));
    EXPECT_EQ(after(s, name),
              text(v[c]["variance"], 4) + "  (share " + text(v[c]["share"], 4) + ")");
  }
  const Json& r = g["reliability"];
  EXPECT_EQ(after(s, "k (harmonic mean of ratings per stimulus)"), text(r["k"], 3));
  EXPECT_EQ(after(s, "Interval method of ICC(A,.) and ICC(C,.)"), r["intervalMethod"]);
  ASSERT_EQ(r["icc"].size(), 4u);
  for (const auto& [name, e] : r["icc"].items()) EXPECT_EQ(after(s, name), withInterval(e));
  EXPECT_EQ(after(s, "Generalizability E rho^2 (k observers)"), withInterval(r["icc"]["ICC(C,k)"]));
  EXPECT_EQ(after(s, "Generalizability Phi (k observers)"), withInterval(r["icc"]["ICC(A,k)"]));
  // The decision table's rows, then the observers needed, each under its heading.
  auto rowsUnder = [&](const std::string& heading, std::size_t n) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i] == heading)
        for (std::size_t k = i + 1; k <= i + n && k < s.size(); ++k) rows.push_back(words(s[k]));
    EXPECT_EQ(rows.size(), n) << heading;
    return rows;
  };
  const Json& study = g["decisionStudy"];
  const auto table = rowsUnder("Observers  E rho^2      Phi", study["rows"].size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Json& row = study["rows"][i];
    EXPECT_EQ(table[i], (std::vector<std::string>{std::to_string(row["observers"].get<int>()),
                                                  text(row["eRho2"], 4), text(row["phi"], 4)}));
  }
  ASSERT_EQ(study["rows"].size(), 7u);
  const auto needed = rowsUnder("Observers needed for  E rho^2      Phi", 3);
  for (std::size_t i = 0; i < needed.size(); ++i) {
    const Json& t = study["observersNeeded"][i];
    EXPECT_EQ(needed[i], (std::vector<std::string>{fixed(t["target"].get<double>(), 2),
                                                   count(t["eRho2"]), count(t["phi"])}));
  }
}

void compare(const std::string& report, const Json& j) {
  ASSERT_EQ(j["schema"], "scorva-results/1");
  const Json& run = j["run"];
  EXPECT_NE(
      report.find("Observers: " + std::to_string(run["observers"]["read"].get<int>()) + " read, " +
                  std::to_string(run["observers"]["analysed"].get<int>()) + " analysed"),
      std::string::npos);
  for (const auto& o : run["removals"]["observers"])
    EXPECT_NE(report.find("  Observer " + std::to_string(o["observer"].get<int>()) +
                          " removed: " + o["reason"].get<std::string>()),
              std::string::npos);

  const Json& d = j["displays"];
  if (d.contains("3")) {
    const auto s = section(report, 3);
    const Json& g = d["3"];
    const Json& alpha = g["cronbachAlpha"];
    EXPECT_EQ(after(s, "Cronbach's alpha"), text(alpha["value"], 4) + "  95% CI [" +
                                                text(alpha["ci95"][0], 4) + ", " +
                                                text(alpha["ci95"][1], 4) + "]");
    EXPECT_EQ(after(s, "Mean inter-observer correlation"),
              text(g["meanInterObserverCorrelation"], 4));
    for (const auto& [name, icc] : g["icc"].items()) {
      const std::string line = after(s, name);
      EXPECT_EQ(line.substr(0, line.find("  F(")), text(icc["value"], 4) + "  95% CI [" +
                                                       text(icc["ci95"][0], 4) + ", " +
                                                       text(icc["ci95"][1], 4) + "]");
      EXPECT_NE(line.find(") = " + text(icc["F"], 4) + "  p "), std::string::npos) << line;
    }
    const Json& k = g["krippendorffAlphaInterval"];
    EXPECT_EQ(words(after(s, "Krippendorff's alpha (interval)")).at(0), text(k["value"], 4));
    EXPECT_EQ(after(s, "Mean inter-observer correlation (pairwise)"),
              text(g["pairwiseMeanCorrelation"]["value"], 4) + "  (pairs: " +
                  std::to_string(g["pairwiseMeanCorrelation"]["pairs"].get<long>()) + ")");
    compareReliability(s, g);
  }
  if (d.contains("4")) {
    const auto s = section(report, 4);
    const Json& rows = d["4"]["stimuli"];
    std::size_t r = 0;
    for (const auto& l : s) {
      const auto w = words(l);
      if (w.size() != 11 || w[0] == "Stim") continue;
      ASSERT_LT(r, rows.size());
      const Json& row = rows[r++];
      EXPECT_EQ(w[0], std::to_string(row["stimulus"].get<int>()));
      EXPECT_EQ(w[3], std::to_string(row["n"].get<int>()));
      const char* keys[] = {"mean", "median", "sd", "meanZ", "meanLsr", "baselineZ", "baselineLsr"};
      for (int m = 0; m < 7; ++m) EXPECT_EQ(w[4 + m], text(row[keys[m]], 3)) << l;
    }
    EXPECT_EQ(r, rows.size());
  }
  if (d.contains("13")) {
    const auto s = section(report, 13);
    std::size_t r = 0;
    for (const auto& l : s) {
      const auto w = words(l);
      if (w.size() < 4 || w[0] == "Component" ||
          w[0].find_first_not_of("0123456789") != std::string::npos)
        continue;
      const Json& row = d["13"]["eigenvalues"][r++];
      EXPECT_EQ(w[1], text(row["eigenvalue"], 4));
      EXPECT_EQ(w[3], text(row["cumulative"], 4));
      EXPECT_EQ(w.size() == 5, row["kept"].get<bool>());
    }
    EXPECT_EQ(r, d["13"]["eigenvalues"].size());
  }
  if (d.contains("19")) {
    const auto s = section(report, 19);
    std::size_t r = 0;
    for (const auto& l : s) {
      const auto w = words(l);
      if (w.empty() || w[0].rfind('O', 0) != 0 || w[0] == "Observer" || w[0] == "Over") continue;
      const Json& row = d["19"]["observers"][r++];
      EXPECT_EQ(w[0], "O" + std::to_string(row["observer"].get<int>()));
      const char* keys[] = {"mean", "sd", "min", "max", "range"};
      for (int m = 0; m < 5; ++m) EXPECT_EQ(w[3 + m], text(row[keys[m]], 3)) << l;
      EXPECT_EQ(w[8], text(row["rGroup"], 4));
      EXPECT_EQ(w[9] == "kept", row["removed"].is_null());
    }
    EXPECT_EQ(r, d["19"]["observers"].size());
  }
}

// The results file against a dump of what a strict parser read from it: the same text,
// but where the dump's digits of a number are not the shortest that read back (a few
// numbers of sixteen or seventeen digits): there the file's are, for the same double.
::testing::AssertionResult sameAsDump(const std::string& file, const std::string& dump) {
  std::size_t i = 0, j = 0;
  bool inString = false;
  auto number = [](const std::string& s, std::size_t& at) {
    const std::size_t from = at;
    while (at < s.size() && std::strchr("+-.eE0123456789", s[at])) ++at;
    return s.substr(from, at - from);
  };
  while (i < file.size() && j < dump.size()) {
    const char c = file[i];
    if (!inString && (c == '-' || (c >= '0' && c <= '9'))) {
      const std::string a = number(file, i), b = number(dump, j);
      if (a != b && (std::strtod(a.c_str(), nullptr) != std::strtod(b.c_str(), nullptr) ||
                     a.size() > b.size() || a.find_first_of(".e") == std::string::npos))
        return ::testing::AssertionFailure() << "at " << i << ": " << a << " against " << b;
      continue;
    }
    if (c != dump[j])
      return ::testing::AssertionFailure() << "at " << i << ": " << file.substr(i, 40);
    if (inString && c == '\\') {
      if (i + 1 >= file.size() || j + 1 >= dump.size() || file[i + 1] != dump[j + 1])
        return ::testing::AssertionFailure() << "escape at " << i;
      i += 2;
      j += 2;
      continue;
    }
    if (c == '"') inString = !inString;
    ++i;
    ++j;
  }
  if (i != file.size() || j != dump.size())
    return ::testing::AssertionFailure() << "lengths " << file.size() << ", " << dump.size();
  return ::testing::AssertionSuccess();
}

class ResultsJson : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("scorva_json_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int run(const std::string& control, const std::string& json = "results.json") {
    std::istringstream in(control);
    report_.str("");
    err_.str("");
    RunOptions o;
    o.folder = dir_.string();
    o.jsonPath = json;
    return scorva::run(in, report_, err_, o);
  }
  fs::path dir_;
  std::ostringstream report_, err_;
};

// The small colour example, and the photos with removals and all nineteen displays on.
TEST_F(ResultsJson, FiguresMatchTheTextReport) {
  fs::copy_file(fs::path(SCORVA_TEST_DATA) / "colours.dat", dir_ / "colours.dat");
  ASSERT_EQ(run(slurp(fs::path(SCORVA_TEST_DATA) / "colours.run")), 0) << err_.str();
  Json j = Json::parse(slurp(dir_ / "results.json"));
  compare(report_.str(), j);
  EXPECT_TRUE(j["displays"]["1"]["ratings"][3][2].is_null());  // gray, observer 3: missing
  EXPECT_EQ(j["displays"]["1"]["ratings"][3][1], 5);

  const fs::path photos = fs::path(SCORVA_E2E_DATA) / "photos";
  fs::copy_file(photos / "PHOTOS.dat", dir_ / "PHOTOS.dat");
  std::string control = slurp(photos / "PHOTOS.run");
  control.replace(control.find("@DIR@"), 5, "");
  control.replace(control.find("1112111 211111    1    .8"), 25, "2212111122221111111    .8");
  ASSERT_EQ(run(control), 0) << err_.str();
  j = Json::parse(slurp(dir_ / "results.json"));
  EXPECT_EQ(j["displays"].size(), 19u);
  EXPECT_FALSE(j["run"]["removals"]["observers"].empty());
  compare(report_.str(), j);
}

// Display 3's observer matrix is written a block of rows at a time: past the first block
// (300 observers, some removed, one missing rating) the file still has the layout of one
// whole dump, and the matrix is square and symmetric across the blocks, with 1 on the
// diagonal.
TEST_F(ResultsJson, ObserverMatrixInBlocksKeepsTheDumpLayout) {
  const int observers = 300, stimuli = 5;
  std::string data;
  for (int s = 0; s < stimuli; ++s) {
    for (int o = 0; o < observers; ++o) {
      int v = 1 + (s * 3 + o * 7 + (o % 5) * s) % 5;
      if (o == 17) v = 3;            // removed: the same rating throughout
      if (o == 40 && s == 2) v = 9;  // missing
      const std::string f = std::to_string(v);
      data += std::string(5 - f.size(), ' ') + f;
    }
    data += "\n";
  }
  spit(dir_ / "crowd.dat", data);
  std::string control = slurp(fs::path(SCORVA_TEST_DATA) / "colours.run");
  control.replace(control.find("0000400005"), 10, "0030000005");
  control.replace(control.find("colours.dat"), 11, "crowd.dat");
  control.replace(control.find("(4I5)"), 5, "(300I5)");
  control.replace(control.find("22121             1    .9"), 25, "1111111111111111111    .9");
  ASSERT_EQ(run(control), 0) << err_.str();
  const std::string text = slurp(dir_ / "results.json");
  const auto j = nlohmann::ordered_json::parse(text);
  EXPECT_TRUE(sameAsDump(text, j.dump(1) + "\n"));
  const auto& r = j["displays"]["3"]["correlations"];
  const std::size_t k = j["displays"]["3"]["observers"].get<std::size_t>();
  ASSERT_GT(k, 200u);
  ASSERT_EQ(r.size(), k);
  for (std::size_t a = 0; a < k; ++a) {
    ASSERT_EQ(r[a].size(), k);
    if (r[a][a].is_null()) continue;  // an observer without spread
    EXPECT_EQ(r[a][a].get<double>(), 1.0);
    for (std::size_t b = 0; b < k; ++b) {
      if (r[a][b].is_null()) continue;
      EXPECT_NEAR(r[a][b].get<double>(), r[b][a].get<double>(), 1e-12) << a << ' ' << b;
    }
  }
  compare(report_.str(), nlohmann::json::parse(text));
}

// Display 3's observer matrix is written for up to 1,000 remaining observers: the same
// 1,001 observers with the last one excluded (1,000 remain) have it in the report and the
// results file; with all of them it is left out of both, a note names the limit and the
// results file gives it, and the estimate before the run counts no larger matrix.
TEST_F(ResultsJson, ObserverMatrixLeftOutAboveTheLimit) {
  const int observers = 1001;
  std::string data;
  for (int s = 0; s < 3; ++s) {
    for (int o = 0; o < observers; ++o)
      data += "    " + std::to_string(1 + (o + s * (1 + o % 3)) % 5);
    data += "\n";
  }
  spit(dir_ / "crowd.dat", data);
  auto control = [](const std::string& excluded) {
    return "Crowd of observers\r\n0100100003\r\n    1\r\ncrowd.dat\r\n(1001I5)\r\n00005\r\n"
           "    90000100002000030000400005\r\n099990000100002000030000400005\r\n00001\r\n"
           "all       00000000010000100003\r\nNO NAMES\r\n\r\n" +
           excluded + "\r\n\r\n\r\n  1                    .9\r\nCROWD.sav\r\n";
  };
  const std::string note =
      "Note: the correlations among observers are printed for at most 1000 remaining "
      "observers; with 1001 they are left out.";
  struct Case {
    const char* excluded;
    std::size_t remain;
  };
  for (const Case& k : {Case{" 1001", 1000}, Case{"", 1001}}) {
    ASSERT_EQ(run(control(k.excluded)), 0) << err_.str();
    const std::string report = report_.str();
    const auto j = nlohmann::json::parse(slurp(dir_ / "results.json"));
    const auto& d3 = j["displays"]["3"];
    ASSERT_EQ(d3["observers"].get<std::size_t>(), k.remain);
    EXPECT_EQ(d3["observerTable"].size(), k.remain);  // each observer's line stays
    if (k.remain == 1000) {
      EXPECT_NE(report.find("Correlations among observers"), std::string::npos);
      EXPECT_EQ(report.find("they are left out"), std::string::npos);
      ASSERT_EQ(d3["correlations"].size(), 1000u);
      EXPECT_EQ(d3["correlations"][999].size(), 1000u);
      EXPECT_FALSE(d3.contains("correlationsLimit"));
    } else {
      EXPECT_EQ(report.find("Correlations among observers"), std::string::npos);
      EXPECT_NE(report.find("\n" + note + "\n"), std::string::npos) << report.substr(0, 2000);
      EXPECT_TRUE(d3["correlations"].is_null());
      EXPECT_EQ(d3["correlationsLimit"], 1000);
    }
    compare(report, j);
  }
  // The estimate: 1,001 observers read cost the matrix of 1,000 at most (all but one may be
  // removed), and a crowd's report is no longer made of it.
  auto estimate = [&](int observersRead) {
    std::istringstream in(control(""));
    Control c = readControl(in);
    c.observers = observersRead;
    return estimateWork(c).displayBytes[3];
  };
  EXPECT_LT(estimate(1001) - estimate(1000), 100);
  EXPECT_GT(estimate(1000), estimate(999) + 7000);  // a row and a column of the matrix
  EXPECT_LT(estimate(20000), 12e6);
}

// Two stimuli, two observers, one rating missing: too few ratings for the variance
// components and no complete stimuli for omega; what has no value is null and the report
// prints '.' for it.
TEST_F(ResultsJson, ReliabilityWithoutValuesIsNull) {
  spit(dir_ / "tiny.dat", "    1    2\n    3 9999\n");
  ASSERT_EQ(run("Tiny\n0000200002\n    1\ntiny.dat\n(2I5)\n00005\n"
                "   -10000100002000030000400005\n099990000100002000030000400005\n00001\n"
                "all       00000000010000100002\nNO NAMES\n\n\n\n\n"
                "  1                   .9\nnone\n"),
            0)
      << err_.str();
  const Json j = Json::parse(slurp(dir_ / "results.json"));
  const Json& g = j["displays"]["3"];
  EXPECT_TRUE(g["omega"]["value"].is_null());
  EXPECT_TRUE(g["varianceComponents"]["stimulus"]["variance"].is_null());
  EXPECT_TRUE(g["varianceComponents"]["residual"]["share"].is_null());
  EXPECT_EQ(g["reliability"]["icc"]["ICC(A,1)"],
            Json::parse(R"({"value": null, "ci95": [null, null]})"));
  EXPECT_TRUE(g["decisionStudy"]["rows"][0]["eRho2"].is_null());
  EXPECT_TRUE(g["decisionStudy"]["observersNeeded"][2]["phi"].is_null());
  EXPECT_DOUBLE_EQ(g["reliability"]["k"].get<double>(), 4.0 / 3);  // ratings 2 and 1
  compare(report_.str(), j);
  EXPECT_NE(report_.str().find("Note: the variance components, ICC(A,.), ICC(C,.), E rho^2, Phi "
                               "and the decision study have no value: "),
            std::string::npos);
}

// A run that stops on a fault writes no JSON and leaves an earlier one as it was.
TEST_F(ResultsJson, WrittenWholeOrNotAtAll) {
  spit(dir_ / "results.json", "earlier\n");
  EXPECT_EQ(run("Colour ratings\n"), 2);
  EXPECT_EQ(slurp(dir_ / "results.json"), "earlier\n");
  fs::copy_file(fs::path(SCORVA_TEST_DATA) / "colours.dat", dir_ / "colours.dat");
  {
    FileSizeLimit full(16);  // the disk full
    EXPECT_EQ(run(slurp(fs::path(SCORVA_TEST_DATA) / "colours.run")), 1);
  }
  EXPECT_NE(err_.str().find("results.json was not written"), std::string::npos) << err_.str();
  // For the front-end: no room for it.
  EXPECT_NE(err_.str().find("\nerror 0 disk the results file results.json was not written: "),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(slurp(dir_ / "results.json"), "earlier\n");
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  // Nor may it replace the ratings.
  const std::string ratings = slurp(dir_ / "colours.dat");
  EXPECT_EQ(run(slurp(fs::path(SCORVA_TEST_DATA) / "colours.run"), "./colours.dat"), 2);
  EXPECT_EQ(err_.str().rfind("scorva: argument --json: expected a results file name other than "
                             "the data file",
                             0),
            0u)
      << err_.str();
  EXPECT_EQ(slurp(dir_ / "colours.dat"), ratings);
}

}  // namespace
}  // namespace scorva
