// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NumericText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tabrix {
namespace {

// Whitespace around a number is accepted, tabs included, and a sign or a point is enough with one
// digit ("-.7", "5."). Hex, "inf", "nan", thousands commas, quotes and magnitudes beyond a double
// (1e400, 1e-400) are not numbers.
TEST(NumericText, ReadsTheNumbersPeopleWrite) {
  struct Case {
    const char* text;
    bool numeric;
    double value;
  };
  const Case cases[] = {
      {"7", true, 7},     {" -1 ", true, -1},  {"-.7", true, -0.7},   {"5.", true, 5},
      {"+3", true, 3},    {"1e3", true, 1000}, {"2.5E-1", true, .25}, {"\t4\t", true, 4},
      {"", false, 0},     {" ", false, 0},     {"-", false, 0},       {".", false, 0},
      {"-.", false, 0},   {"1.2.3", false, 0}, {"1e", false, 0},      {"1,000", false, 0},
      {"0x10", false, 0}, {"inf", false, 0},   {"nan", false, 0},     {"\"3\"", false, 0},
      {"3a", false, 0},   {"- 3", false, 0},   {"1e400", false, 0},   {"1e-400", false, 0},
  };
  for (const Case& c : cases) {
    auto v = numericValue(c.text);
    EXPECT_EQ(v.has_value(), c.numeric) << '"' << c.text << '"';
    // Reading *v only when both sides expect a value keeps a mismatch, already reported above,
    // from dereferencing an empty result.
    if (v && c.numeric) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
}

// Where a magnitude beyond a double must be told from a text that is no number: the limit.
TEST(NumericText, ReadsAMagnitudeBeyondADoubleAsTheLimitWhenAsked) {
  // The 1 after 400 zeros sits near 1e-401, below the smallest double; huge has 401 integer
  // digits, about 1e400, past the largest. Neither has an exponent.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  const std::string huge = "1" + std::string(400, '0') + ".5";
  // "00.0e999999" must give 0, not HUGE_VAL: a zero mantissa stays zero whatever the exponent.
  const std::pair<std::string, double> cases[] = {
      {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {huge, HUGE_VAL},    {"1e-400", 0.0},
      {tiny, 0.0},         {"2.5", 2.5},          {"00.0e999999", 0.0}};
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(numericValueOrLimit(text), value) << text;
  }
  EXPECT_EQ(numericValueOrLimit("abc"), std::nullopt);
  // Only the OrLimit reader maps an overflow to the limit; numericValue still refuses it.
  EXPECT_EQ(numericValue(huge), std::nullopt);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. The range is -32768 to
// 32767, so -32768.5 rounds to -32768 and fits, while 32767.5 rounds to 32768 and gives no result.
TEST(NumericText, RoundsHalfToEvenInto16Bits) {
  const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4},         {-2.5, -2},        {4.5, 4},
                                          {5.5, 6}, {0.49, 0},        {-0.5, 0},         {7.5, 8},
                                          {6.5, 6}, {32767.4, 32767}, {-32768.5, -32768}};
  for (auto [in, out] : cases) EXPECT_EQ(toInt16HalfEven(in), out) << in;
  EXPECT_FALSE(toInt16HalfEven(32767.5));
  EXPECT_FALSE(toInt16HalfEven(-32769));
  EXPECT_FALSE(toInt16HalfEven(HUGE_VAL));
  EXPECT_EQ(textToInt16("05"), 5);
  EXPECT_FALSE(textToInt16("99999"));
  EXPECT_FALSE(textToInt16(""));
  EXPECT_EQ(decimalText(-1234), "-1234");
  EXPECT_EQ(decimalText(0), "0");
}

}  // namespace
}  // namespace tabrix
