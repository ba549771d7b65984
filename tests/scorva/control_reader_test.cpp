// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "control.hpp"

namespace scorva {
namespace {

std::vector<std::string> exampleLines() {
  std::ifstream in(std::string(SCORVA_TEST_DATA) + "/example.run", std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);  // each keeps its CR
  return lines;
}

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Reads with no component arguments, so components and minimum eigenvalue come from the
// principal-component line alone.
Control read(const std::string& text) {
  std::istringstream in(text);
  return readControl(in);
}

// The example of twelve observers and four named stimuli, as the front-end writes it.
TEST(ControlReader, ReadsTheExampleFile) {
  Control c = read(join(exampleLines()));
  EXPECT_EQ(c.title, "Test run");
  EXPECT_EQ(c.observers, 12);
  EXPECT_EQ(c.stimuli, 4);
  EXPECT_EQ(c.dataPath, "C:\\DATA\\TEST.dat");
  EXPECT_EQ(c.responses, 5);
  EXPECT_EQ(c.outMissing, "9");
  EXPECT_EQ(c.outScale, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c.inScale, (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(c.conditions.size(), 1u);
  EXPECT_EQ(c.conditions[0].name, "All");
  EXPECT_EQ(c.conditions[0].from, 1);
  EXPECT_EQ(c.conditions[0].to, 4);
  EXPECT_EQ(c.names, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(c.rem1, 2);
  EXPECT_EQ(c.rem2, 3);
  EXPECT_DOUBLE_EQ(*c.rem3, 0.3);
  EXPECT_EQ(c.rem4, 1);
  EXPECT_EQ(c.excludedObservers, std::vector<int>{7});
  EXPECT_TRUE(c.excludedStimuli.empty());
  EXPECT_FALSE(c.components);
  EXPECT_FALSE(c.minEigenvalue);
  // The flags are compared as characters, so blank columns between flags must be kept as blanks.
  EXPECT_EQ(std::string(c.flags.begin(), c.flags.end()), "1111111 1111      1");
  EXPECT_DOUBLE_EQ(c.threshold, 0.9);
  EXPECT_TRUE(c.savedName.empty());
}

TEST(ControlReader, ReadsNegativeScalesSeveralConditionsAndSavedName) {
  auto l = exampleLines();
  // The output scale line ends with a sixth value; the test expects all six in `outScale`, not
  // just the five the response count names.
  l[6] = "  -990000100002000030000400005-00003";  // a sixth value after the five in use
  l[7] = "09999-00002-000010000000001000020000300004";
  l[8] = "00002";
  l[9] = "first     00000000010000100002";
  l.insert(l.begin() + 10, "second    00000000030000100004");
  l.insert(l.begin() + 11, "unused    00000000010000100004");  // beyond the count: ignored
  // After the two insertions the flags line is second to last; its third flag of 2 makes display 3
  // shown but not saved.
  l[l.size() - 2] = "1121111 1111      1    .9";
  l.back() = "TEST.sav";
  Control c = read(join(l));
  EXPECT_EQ(c.outMissing, "-99");
  EXPECT_EQ(c.outScale, (std::vector<int>{1, 2, 3, 4, 5, -3}));
  EXPECT_EQ(c.inScale, (std::vector<int>{-2, -1, 0, 1, 2, 3, 4}));
  ASSERT_EQ(c.conditions.size(), 2u);
  EXPECT_EQ(c.conditions[1].name, "second");
  EXPECT_EQ(c.conditions[1].from, 3);
  EXPECT_EQ(c.names.size(), 4u);
  // `saved` and `shown` are taken by display number from 1, so 3 is the third flag.
  EXPECT_TRUE(c.saved(3) == false && c.shown(3));  // display 3 cannot be saved
  EXPECT_EQ(c.savedName, "TEST.sav");
}

TEST(ControlReader, RemovalLine) {
  struct Case {
    const char* line;
    std::optional<double> rem1, rem2, rem3, rem4;
  };
  const Case cases[] = {
      {"0000200003   .300001", 2, 3, 0.3, 1},
      {"0000500005  -.700002", 5, 5, -0.7, 2},
      {"0000500005-0.7500002", 5, 5, -0.75, 2},
      {"000050000500002", 5, 5, std::nullopt, 2},       // correlation left empty
      {"0000500005     00002", 5, 5, std::nullopt, 2},  // a blank correlation
      {"0000500005  -.7", 5, 5, -0.7, std::nullopt},
      {"-0000100005  -.7-00002", -1, 5, -0.7, -2},
      {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& k : cases) {
    auto l = exampleLines();
    l[14] = k.line;
    Control c = read(join(l));
    EXPECT_EQ(c.rem1, k.rem1) << k.line;
    EXPECT_EQ(c.rem2, k.rem2) << k.line;
    // `rem3` is read from decimal text, so its presence is compared first and the value only with
    // `EXPECT_DOUBLE_EQ`.
    EXPECT_EQ(c.rem3.has_value(), k.rem3.has_value()) << k.line;
    if (c.rem3 && k.rem3) {
      EXPECT_DOUBLE_EQ(*c.rem3, *k.rem3) << k.line;
    }
    EXPECT_EQ(c.rem4, k.rem4) << k.line;
  }
}

// Slot k holds its number right-aligned in columns 10k-9 to 10k-5.
std::string slots(std::vector<std::string> texts) {
  std::string s;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    // The five blanks between slots keep the columns fixed. For example, `slots({"1", "12"})` is
    // `"    1" + "     " + "   12"`, putting 1 in columns 1-5 and 12 in columns 11-15.
    if (k > 0) s += "     ";
    s += std::string(5 - texts[k].size(), ' ') + texts[k];
  }
  return s;
}

TEST(ControlReader, ExclusionSlotsAreFixedColumns) {
  struct Case {
    std::string line;
    std::vector<int> observers;
  };
  const Case cases[] = {
      {"", {}},
      {"    7" + std::string(35, ' '), {7}},
      {slots({"1", "12"}), {1, 12}},
      {slots({"", "12"}), {12}},  // an empty slot before a filled one
      {slots({"3", "10", "11", "12", "1", "2", "4", "5"}), {3, 10, 11, 12, 1, 2, 4, 5}},
      {slots({"00012"}), {12}},
  };
  for (const auto& k : cases) {
    auto l = exampleLines();
    l[15] = k.line;
    EXPECT_EQ(read(join(l)).excludedObservers, k.observers) << k.line;
  }
}

TEST(ControlReader, PrincipalComponentLine) {
  struct Case {
    const char* line;
    std::optional<int> components;
    std::optional<double> minEigenvalue;
  };
  const Case cases[] = {
      {"", std::nullopt, std::nullopt}, {"    3    1", 3, 1.0},     {"    3   .7", 3, 0.7},
      {"    1", std::nullopt, 1.0},  // one value: a minimum eigenvalue of 1
      {"   .5", std::nullopt, 0.5},     {"    4", 4, std::nullopt},  // one whole number of 2 or
                                                                     // more: components
  };
  for (const auto& k : cases) {
    auto l = exampleLines();
    l[17] = k.line;
    Control c = read(join(l));
    EXPECT_EQ(c.components, k.components) << k.line;
    EXPECT_EQ(c.minEigenvalue, k.minEigenvalue) << k.line;
  }
}

// --components and --min-eigenvalue take precedence over the principal-component line; an
// empty text is an absent value, and with both given the line need not read at all.
TEST(ControlReader, ComponentArgumentsTakePrecedenceOverTheLine) {
  using Given = std::optional<std::optional<int>>;
  using GivenE = std::optional<std::optional<double>>;
  // The outer optional says whether the argument was given at all. An inner empty optional is an
  // argument given as empty text, which sets the value absent and still overrides the line.
  struct Case {
    const char* line;
    Given components;
    GivenE minEigenvalue;
    std::optional<int> wantComponents;
    std::optional<double> wantMinEigenvalue;
    const char* note;  // a note the reading must give, or nullptr for none about the line
  };
  // In the first case components came as 1 and the minimum eigenvalue was given but empty. So the
  // line's lone "1" is not used as a minimum eigenvalue, and a note reports both values.
  const Case cases[] = {
      // "1" with no minimum eigenvalue, written as one value, reads as a minimum eigenvalue
      {"    1", std::optional<int>(1), std::optional<double>(), 1, std::nullopt,
       "the arguments give components to print 1, minimum eigenvalue 1 (absent)"},
      // 5 and 0.0001 ran into each other on the line
      {"    50.0001", std::optional<int>(5), std::optional<double>(0.0001), 5, 0.0001,
       "the arguments give components to print 5, minimum eigenvalue 0.0001"},
      {"  abc", std::optional<int>(2), std::optional<double>(0.5), 2, 0.5,
       "The principal-component line does not read"},
      {"    3    1", std::nullopt, std::optional<double>(0.5), 3, 0.5, "minimum eigenvalue 0.5"},
      {"    3    1", std::optional<int>(3), std::optional<double>(1.0), 3, 1.0, nullptr},
      {"    3    1", std::optional<int>(), std::nullopt, std::nullopt, 1.0, "all kept"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    auto l = exampleLines();
    l[17] = k.line;
    std::istringstream in(join(l));
    // The arguments replace whatever the line holds, and the notes say which values came from
    // them.
    Control c = readControl(in, ComponentArguments{k.components, k.minEigenvalue});
    EXPECT_EQ(c.components, k.wantComponents);
    EXPECT_EQ(c.minEigenvalue, k.wantMinEigenvalue);
    std::string notes;
    for (const auto& n : c.notes) notes += n + "\n";
    // With no note wanted, no note may mention the principal-component line at all, even when both
    // arguments match it.
    if (k.note)
      EXPECT_NE(notes.find(k.note), std::string::npos) << notes;
    else
      EXPECT_EQ(notes.find("principal-component line"), std::string::npos) << notes;
  }
  // One argument alone still needs the line for the other value.
  auto l = exampleLines();
  l[17] = "  abc";
  std::istringstream in(join(l));
  // Only components is given here, so the unreadable line is still needed for the minimum
  // eigenvalue and its fault is raised.
  EXPECT_THROW(readControl(in, ComponentArguments{std::optional<int>(2), std::nullopt}),
               InputError);
}

TEST(ControlReader, ComponentArgumentTexts) {
  // Empty text means absent, and surrounding blanks are allowed, as " 12 " reads 12.
  EXPECT_EQ(componentsArgument(""), std::nullopt);
  EXPECT_EQ(componentsArgument(" 12 "), 12);
  EXPECT_EQ(minEigenvalueArgument(""), std::nullopt);
  EXPECT_EQ(minEigenvalueArgument(".7"), 0.7);
  // Rejected here are zero, fractions, overflow, 100000 and two numbers. `rfind(prefix, 0) == 0`
  // checks that the message starts with the prefix.
  for (const char* bad : {"abc", "0", "1.5", "1e400", "100000", "1 2"}) {
    try {
      componentsArgument(bad);
      ADD_FAILURE() << bad;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("argument --components: expected", 0), 0u) << e.what();
    }
  }
  // A decimal comma and "nan" are rejected as well as non-numbers and overflow.
  for (const char* bad : {"abc", "1e400", "0,5", "nan"}) {
    try {
      minEigenvalueArgument(bad);
      ADD_FAILURE() << bad;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("argument --min-eigenvalue: expected", 0), 0u)
          << e.what();
    }
  }
}

// Each fault names the control file, the line and what was expected there.
TEST(ControlReader, FaultsNameTheLineAndWhatWasExpected) {
  struct Case {
    int line;  // counted from 1; 0 cuts the file after `cut` lines
    const char* text;
    int reportedLine;
    const char* expected;
  };
  const Case cases[] = {
      {2, "12 4", 2, "two five-digit numbers"},
      {2, "000120000", 2, "two five-digit numbers"},
      {3, "    2", 3, "the constant 1"},
      {5, "(11I5)", 5, "record format (12I5)"},
      {6, "5", 6, "number of responses"},
      {7, "    9000010000200003", 7, "expected 5 output scale values"},
      {7, "    900001000020000x0000400005", 7, "five-digit number"},
      {8, "00000000010000200003000040000500006", 8, "09999"},
      {9, "00002", 11, "expected 2 condition lines"},
      {10, "All       00000000020000100009", 10, "1 <= from <= to <= 4"},
      {10, "All", 10, "condition 1: name in columns 1-10"},
      {15, "0000200003   xx00001", 15, "correlation with the group"},
      {16, "   13", 16, "observer number from 1 to 12"},
      {16, "    7 x", 16, "blanks in columns 6-10"},
      {16, "  abc", 16, "observer number"},
      {17, "    5", 17, "stimulus number from 1 to 4"},
      {18, "  abc", 18, "principal-component line"},
      {19, "1111111 1111      1", 19, "nineteen display flags"},
      {19, "1111111 1111   x  1    .9", 19, "display flag 16"},
      {19, "1111111 1111      1   abc", 19, "scattergram threshold"},
      {20, "", 20, "saved-output file name"},
  };
  for (const auto& k : cases) {
    auto l = exampleLines();
    // Converts the 1-based line number to the vector index.
    l[static_cast<std::size_t>(k.line - 1)] = k.text;
    try {
      read(join(l));
      ADD_FAILURE() << "no fault found for line " << k.line << " = " << k.text;
    } catch (const InputError& e) {
      std::string m = e.what();
      // Every message must begin with the control file's name and ", line N:".
      std::string where =
          std::string(kControlFileName) + ", line " + std::to_string(k.reportedLine) + ":";
      EXPECT_EQ(m.rfind(where, 0), 0u) << m;
      EXPECT_NE(m.find(k.expected), std::string::npos) << m;
    }
  }
}

// A control file written with an empty threshold stops after the principal-component
// line; so does any file cut short.
TEST(ControlReader, FileCutShort) {
  auto l = exampleLines();
  for (std::size_t keep : {0u, 1u, 9u, 12u, 18u, 19u}) {
    std::vector<std::string> cut(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(keep));
    try {
      read(join(cut));
      ADD_FAILURE() << "no fault for a file of " << keep << " lines";
    } catch (const InputError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("line " + std::to_string(keep + 1) + ": the file ends here"),
                std::string::npos)
          << m;
      // Eighteen lines leave out the flags line, which also carries the threshold, so the message
      // must name the threshold.
      if (keep == 18) {
        EXPECT_NE(m.find("threshold"), std::string::npos) << m;
      }
    }
  }
}

}  // namespace
}  // namespace scorva
