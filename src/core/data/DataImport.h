#pragma once
// Reading a tab- or comma-delimited data file into the rating matrix.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/RatingMatrix.h"

namespace tabrix {

class MainLogic;

// Everything one import finds in a file, built aside before it replaces the analysis.
struct ParsedData {
  RatingMatrix ratings;
  bool labels = false;
  std::vector<std::string> headerNames;
  std::int16_t rowCount = 0;
  std::int16_t colCount = 0;
  std::int16_t maxval = 0;
  std::int16_t minval = 10;
};

struct ImportResult {
  bool ok = false;
  std::string error;  // what is wrong, naming the file, line and field where it applies
};

// Parses the bytes of a whole data file. displayName names the file in error messages.
ImportResult parseDataFile(std::string_view bytes, bool commaDelimited,
                           const std::string& missingValueText, const std::string& displayName,
                           ParsedData& out);

// Imports the file at path into the analysis; on failure nothing of the analysis changes
// and the result says what went wrong (the caller shows it). Shows no message itself.
ImportResult LoadDataFile(MainLogic& app, const std::string& path);

}  // namespace tabrix
