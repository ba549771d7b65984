// SPDX-License-Identifier: GPL-3.0-or-later
// Tabrix's number reader and the engine's read every text alike: the same texts are
// numbers, with the same value. A magnitude a double cannot hold (1e400, 1e-400) is a
// number to neither, so no field passes Tabrix's checks only to be refused by the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/NumericText.h"
#include "numtext.hpp"

namespace {

TEST(NumberReaders, AgreeOnEveryText) {
  const std::string longDigits(400, '7');
  const std::string tinyFraction = "0." + std::string(400, '0') + "1";
  const std::string cases[] = {
      // numbers people write
      "7", "-1", " -1 ", "\t4\t", "+3", "-.7", ".5", "5.", "+.5", "-0", "007", "1e3", "2.5E-1",
      "1E+05", "99999.5", "0.30000000000000004", longDigits, longDigits + ".5",
      // beyond a double, and below its smallest step, with or without an exponent
      "1e400", "-1e400", "1e-400", "-1e-400", "1e99999999999999999999", "2e-324", "4e-320",
      "0e999999", "1" + longDigits, tinyFraction,
      // not numbers
      "", " ", "-", "+", ".", "-.", "1.2.3", "1e", "1e+", "e5", ".e5", "1e5.5", "--1", "+-1", "1 2",
      "1\n2", "1\r", "\r1", "1,000", "1_000", "0x10", "0x1p3", "inf", "-inf", "infinity", "nan",
      "NaN", "\"3\"", "3a", "- 3", "\xef\xbc\x91", "1\xc2\xa0"};
  for (const std::string& text : cases) {
    const auto ours = tabrix::numericValue(text);
    const auto engines = scorva::parseNumber(text);
    ASSERT_EQ(ours.has_value(), engines.has_value()) << '"' << text << '"';
    if (!ours) continue;
    EXPECT_TRUE(std::isfinite(*ours)) << text;
    EXPECT_EQ(*ours, *engines) << text;
    EXPECT_EQ(std::signbit(*ours), std::signbit(*engines)) << text;
  }
  EXPECT_EQ(tabrix::numericValue("1e400"), std::nullopt);
  EXPECT_EQ(tabrix::numericValue(" .5 "), 0.5);
}

}  // namespace
