// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a tab- or comma-delimited data file into the rating matrix.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/RatingMatrix.h"

namespace tabrix {

class AppContext;

// Everything one import finds in a file, built aside before it replaces the analysis.
struct ParsedData {
  RatingMatrix ratings;
  bool labels = false;
  std::vector<std::string> headerNames;
  std::int16_t rowCount = 0;
  std::int16_t colCount = 0;
  std::int16_t maxval = 0;
  std::int16_t minval = 10;
  // Data fields that are not numbers (neither empty nor the missing-value text), and the
  // numbers; counted only when the first is not zero.
  long long notNumbers = 0;
  long long numbers = 0;
  // The first few of those fields, in the order read: (line, field), both from 1.
  std::vector<std::pair<long long, long long>> firstNotNumbers;
};

struct ImportResult {
  bool ok = false;
  std::string error;     // what is wrong, naming the file, line and field where it applies
  bool refused = false;  // the file was read, but it is not a rating file Tabrix can take
  // Read, but more than half of the fields that hold something are not numbers: how many
  // became missing ratings, for a box.
  std::string warning;
};

// The most data lines and the most fields on a line a file may have: both counts are 16-bit
// and the grid adds a heading row and column.
inline constexpr int kMaxDataLines = 32766;
inline constexpr int kMaxFields = 32766;
// A rating must round into this range (9999 is the missing rating).
inline constexpr int kLowestRating = -9999;
inline constexpr int kHighestRating = 32767;

// Parses the bytes of a whole data file. Lines end with CR LF, CR or LF; a final line end
// adds no empty line; a UTF-8 byte-order mark at the start is skipped. Fields are split at
// commas or tabs, never unquoted or trimmed. A first line without a numeric field is the
// header line, its names taken as UTF-8, or as Latin-1 where they are not UTF-8. A cell its
// line did not fill is a missing rating. A file without a single number among its data
// fields is refused. displayName names the file in error messages. On failure out is
// unspecified.
ImportResult parseDataFile(std::string_view bytes, bool commaDelimited,
                           const std::string& missingValueText, const std::string& displayName,
                           ParsedData& out);

// The pieces a delimited text file is read in by parseTextFileInOnePass.
inline constexpr std::size_t kImportPieceBytes = std::size_t(1) << 18;

// The delimited text file at path, parsed as parseDataFile parses its bytes but in one pass,
// read a piece of pieceBytes at a time. Nothing (out unspecified) when the file is one to be
// read whole and given to parseDataFile: it is not a regular file or cannot be read, a line
// is wider than the header and the first data line, the import fails, or most fields are
// not numbers.
std::optional<ImportResult> parseTextFileInOnePass(const std::string& path, bool commaDelimited,
                                                   const std::string& missingValueText,
                                                   const std::string& displayName, ParsedData& out,
                                                   std::size_t pieceBytes = kImportPieceBytes);

// The line readers of that one pass, narrowest first: byte by byte, sixteen bytes at a time
// (SSSE3), sixty-four (AVX-512 with VBMI2). Each is used only where the processor has it.
enum class ImportLineReader { Portable, Ssse3, Avx512 };
// The widest line reader the one pass may use from now on (Avx512 unless lowered; tests
// take each in turn).
void limitImportLineReader(ImportLineReader widest);

// Imports the file at path into the analysis: matrix, counts, header names, range, the
// extension removed from vFileName, the derived file names (vLastPath + vFileName + ...),
// inmis, toolbar and File menu, the grid in the file's orientation. On failure nothing of
// the analysis changes and the result says what went wrong; the caller shows it.
ImportResult loadDataFile(AppContext& app, const std::string& path);

}  // namespace tabrix
