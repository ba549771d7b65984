// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Delimited text files: a name ending in .csv is read at commas, any other at tabs.
#include "data/formats/DataFormat.h"

namespace tabrix {

class TextFormat : public DataFormat {
 public:
  TextFormat(std::string_view filterName, std::string_view extension, bool commaDelimited)
      : filterName_(filterName), extension_(extension), comma_(commaDelimited) {}
  std::string_view filterName() const override { return filterName_; }
  std::string_view extension() const override { return extension_; }
  FormatText read(const std::string& path, const std::string& sheetName) const override;
  bool commaDelimited() const { return comma_; }

 private:
  std::string_view filterName_;
  std::string_view extension_;
  bool comma_;
};

// Reads the whole file with one read into a buffer of its size (huge pages when large), so
// its bytes are copied once, straight from the cache. A file that grows meanwhile is still
// read whole. On failure why says what went wrong.
bool readDataFile(const std::string& path, LargeBuffer& bytes, std::size_t& size, std::string& why);

}  // namespace tabrix
