// SPDX-License-Identifier: GPL-3.0-or-later
// Short integer fields are read by a quicker road than the rest; what a file yields must not
// depend on which road a field took. A missing-value text of one digit turns the quick road
// off, so the same file parsed with "7" and with "-7" (neither of them in the file) must
// give the same matrix, counts, range and errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/DataImport.h"
#include "support/SeededRng.h"

namespace tabrix {
namespace {

// Mostly short ratings, with every other kind of field mixed in; one line in three of short
// ratings and empty fields alone (read whole by the quickest road); lines of any length,
// ending with CR LF, LF or CR, the last one sometimes without.
std::string randomFile(std::uint64_t seed, char delim) {
  static const char* const kFields[] = {
      "",   "0",  "1",  "2",     "3",     "4",   "5",    "6",     "8",    "9",   "10",
      "11", "42", "99", "100",   "08",    "+4",  "-3",   " 6",    "6 ",   "3.5", "2.5",
      "x",  "-0", "00", "-9999", "12345", "1e1", "9999", "32767", "0.49", "NA"};
  constexpr unsigned kCount = sizeof kFields / sizeof kFields[0];
  Rng rng(seed);
  std::string out;
  const unsigned lines = 1 + rng.below(40);
  for (unsigned l = 0; l < lines; ++l) {
    const unsigned fields = rng.below(4) == 0 ? rng.below(3) : 1 + rng.below(90);
    const bool onlyShort = rng.below(3) == 0;
    for (unsigned f = 0; f < fields; ++f) {
      if (f > 0) out += delim;
      // Three fields in four are the short ratings of the quick road.
      out += kFields[onlyShort || rng.below(4) != 0 ? rng.below(14) : rng.below(kCount)];
    }
    if (l + 1 < lines || rng.below(2)) {
      static const char* const kEnds[] = {"\r\n", "\n", "\r"};
      out += kEnds[rng.below(4) == 0 ? rng.below(3) : 0];
    }
  }
  return out;
}

void expectSame(const std::string& bytes, bool comma, const std::string& what) {
  ParsedData slow, quick;
  const ImportResult a = parseDataFile(bytes, comma, "7", "f", slow);
  const ImportResult b = parseDataFile(bytes, comma, "-7", "f", quick);
  ASSERT_EQ(a.ok, b.ok) << what;
  ASSERT_EQ(a.error, b.error) << what;
  if (!a.ok) return;
  ASSERT_EQ(slow.rowCount, quick.rowCount) << what;
  ASSERT_EQ(slow.colCount, quick.colCount) << what;
  EXPECT_EQ(slow.labels, quick.labels) << what;
  EXPECT_EQ(slow.headerNames, quick.headerNames) << what;
  EXPECT_EQ(slow.maxval, quick.maxval) << what;
  EXPECT_EQ(slow.minval, quick.minval) << what;
  for (int r = 1; r <= slow.rowCount; ++r) {
    ASSERT_EQ(slow.ratings.fieldsRead(r), quick.ratings.fieldsRead(r)) << what << " line " << r;
    for (int c = 1; c <= slow.colCount; ++c)
      ASSERT_EQ(slow.ratings.at(r, c), quick.ratings.at(r, c)) << what << " " << r << "," << c;
  }
}

TEST(ParseDataFileShortFields, EitherRoadGivesTheSameRatings) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    expectSame(randomFile(seed, ','), true, "comma seed " + std::to_string(seed));
    expectSame(randomFile(seed, '\t'), false, "tab seed " + std::to_string(seed));
  }
}

TEST(ParseDataFileShortFields, ValuesEmptiesAndRangeAfterARunOfShortFields) {
  ParsedData d;
  const std::string line = "1,10,,99,0,5,,7,23,4,,,8,10\r\n";
  ASSERT_TRUE(parseDataFile(line + line, true, "-1", "f", d).ok);
  const std::vector<int> want = {1, 10, 9999, 99, 0, 5, 9999, 7, 23, 4, 9999, 9999, 8, 10};
  ASSERT_EQ(d.colCount, 14);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(d.ratings.fieldsRead(r), 14);
    for (int c = 1; c <= 14; ++c) EXPECT_EQ(d.ratings.at(r, c), want[c - 1]) << r << "," << c;
  }
  EXPECT_EQ(d.minval, 0);
  EXPECT_EQ(d.maxval, 99);
}

TEST(ParseDataFileShortFields, AnErrorAfterShortFieldsNamesItsField) {
  ParsedData d;
  const ImportResult r = parseDataFile("1,2,3\r\n4,22,,5,6,7,8,40000,9\r\n", true, "-1", "f", d);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("line 2, field 8"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("\"40000\""), std::string::npos) << r.error;
}

}  // namespace
}  // namespace tabrix
