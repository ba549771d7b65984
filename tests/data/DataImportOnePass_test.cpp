// SPDX-License-Identifier: GPL-3.0-or-later
// A delimited text file is imported in one pass as it is read, a piece at a time, and falls
// back to the two passes over its whole bytes where that pass does not take it. Whichever
// road a file took, what it yields must be what parseDataFile gives for its bytes: lines and
// fields cut at any place by the pieces, every kind of line end, the last line with or
// without one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/DataImport.h"
#include "support/SeededRng.h"
#include "support/TestFiles.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tabrix {
namespace {

// Lines as wide as the first mostly (the files the one pass takes), some of them shorter or
// empty, now and then a wider one or a field of another kind; sometimes a byte-order mark or
// a header; line ends mixed, the last one sometimes left out.
std::string randomFile(std::uint64_t seed, char delim) {
  static const char* const kFields[] = {"",   "0",    "1",   "2",  "5",  "9",  "10",
                                        "42", "99",   "100", "08", "+4", "-3", "3.5",
                                        "x",  "9999", "NA",  "7",  " 6", "1e1"};
  constexpr unsigned kCount = sizeof kFields / sizeof kFields[0];
  Rng rng(seed);
  std::string out;
  if (rng.below(6) == 0) out += "\xEF\xBB\xBF";
  const unsigned width = 1 + rng.below(rng.below(2) ? 40 : 200);
  if (rng.below(4) == 0) {
    const unsigned names = rng.below(3) == 0 ? width + 2 : width;
    for (unsigned f = 0; f < names; ++f)
      out += (f ? std::string(1, delim) : "") + "Q" + "abc"[f % 3];
    out += "\r\n";
  }
  const unsigned lines = 1 + rng.below(60);
  const bool mixedFields = rng.below(3) == 0;
  for (unsigned l = 0; l < lines; ++l) {
    unsigned fields = width;
    const unsigned shape = rng.below(40);
    if (shape == 0) fields = 0;
    if (shape == 1) fields = rng.below(width + 1);
    if (shape == 2 && rng.below(4) == 0) fields = width + 1;
    for (unsigned f = 0; f < fields; ++f) {
      if (f > 0) out += delim;
      out += kFields[mixedFields && rng.below(8) == 0 ? rng.below(kCount) : rng.below(9)];
    }
    if (l + 1 < lines || rng.below(2)) {
      static const char* const kEnds[] = {"\r\n", "\n", "\r"};
      out += kEnds[rng.below(5) == 0 ? rng.below(3) : 0];
    }
  }
  return out;
}

// The one pass over the file holding bytes, in pieces of piece bytes: whether it took the
// file, and when it did, that it yields what parseDataFile gives for the bytes.
bool expectSame(const test::TempDir& dir, const std::string& bytes, bool comma,
                const std::string& missing, std::size_t piece, const std::string& what) {
  const std::string path = dir.write(comma ? "f.csv" : "f.txt", bytes);
  ParsedData whole, onePass;
  const ImportResult want = parseDataFile(bytes, comma, missing, "f", whole);
  const std::optional<ImportResult> got =
      parseTextFileInOnePass(path, comma, missing, "f", onePass, piece);
  if (!got) return false;
  EXPECT_TRUE(want.ok) << what << ": " << want.error;
  EXPECT_TRUE(got->ok) << what;
  EXPECT_EQ(want.warning, got->warning) << what;
  EXPECT_EQ(want.refused, got->refused) << what;
  if (!want.ok || !got->ok) return true;
  EXPECT_EQ(whole.rowCount, onePass.rowCount) << what;
  EXPECT_EQ(whole.colCount, onePass.colCount) << what;
  EXPECT_EQ(whole.labels, onePass.labels) << what;
  EXPECT_EQ(whole.headerNames, onePass.headerNames) << what;
  EXPECT_EQ(whole.maxval, onePass.maxval) << what;
  EXPECT_EQ(whole.minval, onePass.minval) << what;
  EXPECT_EQ(whole.notNumbers, onePass.notNumbers) << what;
  EXPECT_EQ(whole.numbers, onePass.numbers) << what;
  EXPECT_EQ(whole.firstNotNumbers, onePass.firstNotNumbers) << what;
  if (whole.rowCount != onePass.rowCount || whole.colCount != onePass.colCount) return true;
  EXPECT_EQ(onePass.ratings.rows(), whole.rowCount) << what;
  for (int r = 1; r <= whole.rowCount; ++r) {
    EXPECT_EQ(whole.ratings.fieldsRead(r), onePass.ratings.fieldsRead(r)) << what << " line " << r;
    for (int c = 1; c <= whole.colCount; ++c) {
      if (whole.ratings.at(r, c) != onePass.ratings.at(r, c)) {
        ADD_FAILURE() << what << " cell " << r << "," << c << ": " << whole.ratings.at(r, c)
                      << " read as " << onePass.ratings.at(r, c);
        return true;
      }
    }
  }
  return true;
}

TEST(ParseTextFileInOnePass, GivesWhatTheWholeBytesGiveWhereverThePiecesEnd) {
  test::TempDir dir;
  const std::size_t kPieces[] = {1, 2, 3, 7, 16, 17, 61, 256, 4096, kImportPieceBytes};
  // Every line reader (a processor without one takes the next narrower), the widest last,
  // which stays for the other tests.
  for (ImportLineReader reader :
       {ImportLineReader::Portable, ImportLineReader::Ssse3, ImportLineReader::Avx512}) {
    limitImportLineReader(reader);
    int taken = 0, files = 0;
    for (std::uint64_t seed = 1; seed <= 240; ++seed) {
      Rng rng(seed * 7919);
      const bool comma = seed % 2 == 0;
      // A one-digit missing-value text sends every line to the field-by-field reader.
      const std::string missing = seed % 5 == 0 ? "7" : "-1";
      const std::size_t piece = kPieces[rng.below(sizeof kPieces / sizeof kPieces[0])];
      const std::string what = "reader " + std::to_string(static_cast<int>(reader)) + ", seed " +
                               std::to_string(seed) + ", pieces of " + std::to_string(piece);
      taken += expectSame(dir, randomFile(seed, comma ? ',' : '\t'), comma, missing, piece, what);
      ++files;
      if (::testing::Test::HasFailure()) return;
    }
    // Most files are the kind the one pass is for; the rest show the way back.
    EXPECT_GT(taken, files / 2);
    EXPECT_LT(taken, files);
  }
}

TEST(ParseTextFileInOnePass, TakesRegularFilesAndLeavesTheRestToTheWholeBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    bool taken;
  };
  const std::string row = "1\t10\t\t7\t99\t0\t5\t\t3\t4\t10\t2\t\t8\t6\t1\t9\t10";  // 18 fields
  // 102 fields, nearly all empty: more field ends than bytes of digits in a block.
  const std::string sparse = "3" + std::string(100, '\t') + "7\t";
  const Case cases[] = {
      {"CR LF", row + "\r\n" + row + "\r\n", true},
      {"LF, the last line without one", row + "\n" + row, true},
      {"CR", row + "\r" + row + "\r", true},
      {"a header, a byte-order mark",
       "\xEF\xBB\xBF"
       "a\tb\r\n" +
           row + "\r\n" + row,
       true},
      {"a shorter line, an empty one", row + "\r\n1\t2\r\n\r\n" + row + "\r\n", true},
      {"a line ending with a delimiter", row + "\t\r\n" + row + "\r\n", true},
      {"fields of other kinds", row + "\r\n1.5\t+3\t100\tx\r\n", true},
      {"runs of empty fields", sparse + "\r\n" + sparse + "\r\n9" + sparse, true},
      {"a wider line later", "1\t2\r\n" + row + "\r\n", false},
      {"a rating out of range", row + "\r\n40000\r\n", false},
      {"only a header", "a\tb\r\n", false},
      {"empty", "", false},
      {"no number", "\r\n\r\n", false},
      {"most fields not numbers", "1\tx\r\ny\tz\r\n", false},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t(5), kImportPieceBytes}) {
      EXPECT_EQ(expectSame(dir, c.bytes, false, "-1", piece, c.what), c.taken) << c.what;
    }
  }
  // Not files to read here: none, a folder, a pipe (read once, it could not be read again
  // whole; opening it would wait for a writer).
  ParsedData d;
  EXPECT_FALSE(parseTextFileInOnePass(dir.path() + "none.txt", false, "-1", "f", d));
  EXPECT_FALSE(parseTextFileInOnePass(dir.path(), false, "-1", "f", d));
#ifndef _WIN32
  const std::string pipe = dir.path() + "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(parseTextFileInOnePass(pipe, false, "-1", "f", d));
#endif
}

}  // namespace
}  // namespace tabrix
