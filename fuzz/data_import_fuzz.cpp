// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the data file import. The first byte picks the delimiter and the
// missing-value text, so both splitting rules and the missing-text comparison are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/DataImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string kMissing[] = {"-1", "", "9999", "NA", "."};
  const bool comma = (data[0] & 1) != 0;
  const std::string& missing = kMissing[(data[0] >> 1) % std::size(kMissing)];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  tabrix::ParsedData out;
  const tabrix::ImportResult r = tabrix::parseDataFile(bytes, comma, missing, "fuzz.csv", out);
  if (r.ok) {
    // What a successful import promises the grid and the engine writer.
    if (out.rowCount < 1 || out.colCount < 1) std::abort();
    for (int row = 1; row <= out.rowCount; ++row) {
      const int read = out.ratings.fieldsRead(row);
      if (read < 0 || read > out.colCount) std::abort();
      // A cell its line did not fill is a missing rating.
      for (int col = read + 1; col <= out.colCount; ++col) {
        if (out.ratings.at(row, col) != tabrix::kMissingRating) std::abort();
      }
    }
  } else if (r.error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
