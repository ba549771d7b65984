// SPDX-License-Identifier: GPL-3.0-or-later
// Bad data and parameter files through the commands a user runs: every one is either read
// in a defined way or refused with a box saying what is wrong, and a refusal leaves the
// analysis in hand and every earlier file as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/AnalysisState.h"
#include "data/DataImport.h"
#include "paramfile/FileCommands.h"
#include "paramfile/ParamFile.h"
#include "wizard/WizardWalk.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// The analysis as far as a failed import must not touch it.
struct Snapshot {
  std::int16_t rows, cols;
  std::vector<std::int16_t> cells;
  std::string dataFile, fileName, lastPath, datName;
  explicit Snapshot(const AnalysisState& st)
      : rows(st.rowCount),
        cols(st.colCount),
        dataFile(st.vDataFileName),
        fileName(st.vFileName),
        lastPath(st.vLastPath),
        datName(st.vDatFileName) {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) cells.push_back(st.Ratings.row(r)[c - 1]);
  }
  bool operator==(const Snapshot&) const = default;
};

// A data file case: the bytes (or a path made by the case), and what the import makes of it.
struct DataCase {
  const char* name;
  std::function<std::string(TempDir&)> make;  // returns the path the open dialog hands over
  const char* refusal;                        // a text the box holds; nullptr: it is read
  std::function<void(const AnalysisState&)> check = {};
};

// The bytes are made when the case runs, not when the table is built: some are 50 MB.
std::function<std::string(TempDir&)> file(const char* name, std::function<std::string()> bytes) {
  return [name, bytes = std::move(bytes)](TempDir& d) { return d.write(name, bytes()); };
}
std::function<std::string(TempDir&)> file(const char* name, const char* bytes) {
  return file(name, [text = std::string(bytes)] { return text; });
}

// Test names show the case's name, not its bytes.
void PrintTo(const DataCase& c, std::ostream* os) {
  *os << c.name;
}

class BadDataFile : public ::testing::TestWithParam<DataCase> {};

TEST_P(BadDataFile, IsReadAsDefinedOrRefusedWithTheAnalysisKept) {
  const DataCase& c = GetParam();
  WizardWalk w;
  w.loadData();  // the analysis in hand: RATE.txt, 3 x 4
  ASSERT_EQ(w.app.st.rowCount, 3);
  w.h.forgetBoxes();
  const Snapshot before(w.app.st);
  const std::string earlier = readFile(w.dataPath());

  const std::string path = c.make(w.dir);
  w.h.openAnswers.push_back(path);
  w.f("btnOpenData").click();

  if (c.refusal) {
    ASSERT_EQ(w.h.boxes.size(), 1u) << "one box says why";
    EXPECT_NE(w.h.boxes[0].text.find(c.refusal), std::string::npos) << w.h.boxes[0].text;
    EXPECT_LT(w.h.boxes[0].text.size(), 1000u) << "a box a person can read";
    EXPECT_TRUE(Snapshot(w.app.st) == before) << "the analysis in hand is kept";
  } else {
    EXPECT_TRUE(w.h.boxes.empty()) << (w.h.boxes.empty() ? "" : w.h.boxes[0].text);
    EXPECT_EQ(w.app.st.vDataFileName, path);
    if (c.check) c.check(w.app.st);
  }
  EXPECT_EQ(readFile(w.dataPath()), earlier) << "the earlier file is untouched";
}

std::vector<std::int16_t> row(const AnalysisState& st, int r) {
  return {st.Ratings.row(r), st.Ratings.row(r) + st.colCount};
}

const DataCase kDataCases[] = {
    {"Empty", file("e.txt", ""), "the file is empty"},
    {"HeaderOnly", file("h.txt", "site\tview\r\n"), "only a header line"},
    {"BlankLinesOnly", file("b.txt", "\r\n\r\n\n\n"), "every line of it is empty"},
    // Bytes that read as no number are missing ratings, like any other text field.
    {"NulBytes", file("n.txt", [] { return std::string("1\t\0\0\t3\r\n", 7); }), nullptr,
     [](const AnalysisState& st) {
       EXPECT_EQ(row(st, 1), (std::vector<std::int16_t>{1, 9999, 3}));
     }},
    {"RandomBytes", file("r.txt", [] { return randomBytes(4096, 7); }),
     "none of its data fields is a number"},
    {"FiftyMegabyteLineOfFields", file("w.csv", [] { return repeated("1,", 25'000'000); }),
     "line 1 has more than 32766 fields"},
    {"FiftyMegabyteNumber",
     file("d.txt", [] { return "1\t" + repeated("7", 50'000'000) + "\r\n"; }),
     "outside the ratings"},
    {"FortyThousandFields", file("f.csv", [] { return "1" + repeated(",2", 39'999) + "\r\n"; }),
     "more than 32766 fields"},
    {"FortyThousandLines", file("l.txt", [] { return repeated("1\t2\r\n", 40'000); }),
     "more than 32766 data lines"},
    {"Value40000", file("v1.txt", "1\t40000\r\n"), "line 1, field 2 holds \"40000\""},
    {"ValueMinus10000", file("v2.txt", "-10000\t1\r\n"), "line 1, field 1 holds \"-10000\""},
    {"Value1e400", file("v3.txt", "1\t1e400\r\n"), "line 1, field 2 holds \"1e400\""},
    // Not numbers to the one numeric reader: missing ratings.
    {"NanInfHex", file("v4.txt", "1\tnan\tinf\t0x10\t2\t3\t4\r\n"), nullptr,
     [](const AnalysisState& st) {
       EXPECT_EQ(row(st, 1), (std::vector<std::int16_t>{1, 9999, 9999, 9999, 2, 3, 4}));
     }},
    // Header names that are not UTF-8 are read as Latin-1.
    {"HeaderNotUtf8", file("u.txt", "\xC3\x28site\t\xFF\xFE\r\n1\t2\r\n"), nullptr,
     [](const AnalysisState& st) {
       ASSERT_EQ(st.HeaderNames.size(), 2u);
       EXPECT_EQ(st.HeaderNames[0], "\xC3\x83(site");
       EXPECT_EQ(st.HeaderNames[1], "\xC3\xBF\xC3\xBE");
     }},
    {"ByteOrderMarkBeforeHeader", file("bom.csv", "\xEF\xBB\xBFsite,view\r\n1,2\r\n"), nullptr,
     [](const AnalysisState& st) {
       ASSERT_TRUE(st.Labels);
       EXPECT_EQ(st.HeaderNames[0], "site");
     }},
    {"ByteOrderMarkBeforeNumber",
     file("bom2.csv",
          "\xEF\xBB\xBF"
          "5,2\r\n1,2\r\n"),
     nullptr,
     [](const AnalysisState& st) {
       EXPECT_FALSE(st.Labels);
       EXPECT_EQ(row(st, 1), (std::vector<std::int16_t>{5, 2}));
     }},
    {"AFolder",
     [](TempDir& d) {
       fs::create_directory(d.path() + "folder.txt");
       return d.path() + "folder.txt";
     },
     "it is a folder"},
    {"RemovedAfterChoosing",
     [](TempDir& d) {
       const std::string p = d.write("gone.txt", "1\t2\r\n");
       fs::remove(p);
       return p;
     },
     "could not be read"},
    // Unreadable even to root: a path through a regular file.
    {"UnderARegularFile", [](TempDir& d) { return d.path() + "RATE.txt/inner.txt"; },
     "could not be read"},
};

INSTANTIATE_TEST_SUITE_P(Robustness, BadDataFile, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Parameter files: the reader never fails on a line; these are the readings it gives.
struct ParamCase {
  const char* name;
  std::function<std::string()> bytes;  // made when the case runs
  std::function<void(const AnalysisState& before, const AnalysisState& after)> check;
};

// The example's parameter file, as the writer writes it.
std::string exampleParams() {
  return readFile(std::string(TABRIX_EXAMPLES) + "/PARKS.tbx");
}

std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::istringstream in(bytes);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::string joined(const std::vector<std::string>& ls, const char* end) {
  std::string s;
  for (const auto& l : ls) s += l + end;
  return s;
}

std::string withLine(int index, const std::string& text) {
  auto ls = lines(exampleParams());
  ls[static_cast<std::size_t>(index)] = text;
  return joined(ls, "\r\n");
}

// Line 2 is the number of responses (an integer item).
const ParamCase kParamCases[] = {
    {"Empty", [] { return std::string(); },
     [](const auto& b, const auto& a) { EXPECT_EQ(a.vInTitle, b.vInTitle); }},
    {"NinetyNineLines",
     [] {
       auto l = lines(exampleParams());
       l.pop_back();
       return joined(l, "\r\n");
     },
     [](const auto& b, const auto& a) {
       EXPECT_EQ(a.vEigenvalue, b.vEigenvalue) << "the missing last item keeps its value";
       EXPECT_EQ(a.vComponents,
                 lines(exampleParams())[98].substr(1, lines(exampleParams())[98].size() - 2));
     }},
    {"HundredAndOneLines", [] { return exampleParams() + "\"extra\"\r\n"; },
     [](const auto&, const auto& a) {
       AnalysisState plain;
       std::istringstream in(exampleParams());
       readParamFile(plain, in);
       EXPECT_EQ(a.vEigenvalue, plain.vEigenvalue);
       EXPECT_EQ(a.vInTitle, plain.vInTitle);
     }},
    {"BinaryGarbage", [] { return randomBytes(20000, 11); }, [](const auto&, const auto&) {}},
    {"TenMegabyteLine", [] { return "\"" + repeated("t", 10'000'000) + "\"\r\n7\r\n"; },
     [](const auto&, const auto& a) {
       EXPECT_EQ(a.vInTitle.size(), 10'000'000u);
       EXPECT_EQ(a.vNumValues, 7);
     }},
    {"QuoteInsideText", [] { return withLine(0, "\"Parks \"north\" side\""); },
     [](const auto&, const auto& a) { EXPECT_EQ(a.vInTitle, "Parks \"north\" side"); }},
    {"Integer99999", [] { return withLine(1, "99999"); },
     [](const auto& b, const auto& a) { EXPECT_EQ(a.vNumValues, b.vNumValues); }},
    {"Integer3Point7", [] { return withLine(1, "3.7"); },
     [](const auto&, const auto& a) { EXPECT_EQ(a.vNumValues, 4); }},
    {"IntegerMinusAlone", [] { return withLine(1, "-"); },
     [](const auto&, const auto& a) { EXPECT_EQ(a.vNumValues, 0); }},
    {"IntegerEmpty", [] { return withLine(1, ""); },
     [](const auto&, const auto& a) { EXPECT_EQ(a.vNumValues, 0); }},
    {"CarriageReturnsOnly", [] { return joined(lines(exampleParams()), "\r"); },
     [](const auto&, const auto& a) {
       std::ostringstream w;
       writeParamFile(a, w);
       EXPECT_EQ(w.str(), exampleParams());
     }},
    {"LineFeedsOnly", [] { return joined(lines(exampleParams()), "\n"); },
     [](const auto&, const auto& a) {
       std::ostringstream w;
       writeParamFile(a, w);
       EXPECT_EQ(w.str(), exampleParams());
     }},
};

void PrintTo(const ParamCase& c, std::ostream* os) {
  *os << c.name;
}

class BadParamFile : public ::testing::TestWithParam<ParamCase> {};

TEST_P(BadParamFile, ReadsAsDefined) {
  const ParamCase& c = GetParam();
  // Members set before reading, so "kept as it was" can be told from "read as empty".
  auto prepared = [](AnalysisState& st) {
    st.vInTitle = "kept title";
    st.vNumValues = 5;
    st.vEigenvalue = "1.5";
  };
  AnalysisState before, after;
  prepared(before);
  prepared(after);
  std::istringstream in(c.bytes());
  readParamFile(after, in);
  c.check(before, after);
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadParamFile, ::testing::ValuesIn(kParamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same files through File > Open on the Input Parameters page: each is taken without a
// crash and the earlier data and parameter files are left as they were.
TEST(BadParamFileOpened, LeavesEarlierFilesAsTheyWere) {
  for (const ParamCase& c : kParamCases) {
    SCOPED_TRACE(c.name);
    WizardWalk w;
    w.loadData();
    w.forward();
    ASSERT_EQ(w.app.st.vFormNum, 1);
    const std::string dat = readFile(w.dir.path() + "RATE.dat");
    const std::string data = readFile(w.dataPath());
    const std::string bytes = c.bytes();
    const std::string p = w.dir.write("bad.tbx", bytes);
    w.h.openAnswers.push_back(p);
    fileOpen(w.app);
    EXPECT_EQ(readFile(w.dir.path() + "RATE.dat"), dat);
    EXPECT_EQ(readFile(w.dataPath()), data);
    EXPECT_EQ(readFile(p), bytes);
  }
}

}  // namespace
}  // namespace tabrix::test
