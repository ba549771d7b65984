// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A data file format: how the file dialog lists it, which file names are its own, and how a
// file of it is read to the text the one data parser takes. The formats are registered in
// FormatRegistry, which answers every question about a file name's ending.
#include <cstddef>
#include <string>
#include <string_view>

#include "app/RatingMatrix.h"
#include "data/DataImport.h"
#include "data/formats/Workbook.h"

namespace tabrix {

// What a format read from a file: the text the data parser takes, split at commas or tabs.
struct FormatText {
  bool ok = false;
  bool commaDelimited = false;
  LargeBuffer bytes;  // the text of a text file, read as it is (size bytes of it)
  std::size_t size = 0;
  std::string text;  // the text made from a workbook's sheet
  SheetText sheet;   // what else reading a workbook's sheet found (its name, its notes)
  // Why the file could not be read, as the end of a sentence about the file: "it could not
  // be read (...)." or "it is damaged (...)."
  std::string error;

  std::string_view view() const {
    return bytes.data() ? std::string_view(bytes.data(), size) : std::string_view(text);
  }
};

class DataFormat {
 public:
  virtual ~DataFormat() = default;
  // Its group in the file dialog's list ("Comma Delimited File"); formats sharing a group
  // are listed together.
  virtual std::string_view filterName() const = 0;
  // The ending of its file names in lower case (".csv"); a name ends so in any case.
  virtual std::string_view extension() const = 0;
  // Whether a file holds several sheets, one of which is read.
  virtual bool holdsSheets() const { return false; }
  // The sheets of the file at path; a format without sheets fails.
  virtual SheetList sheets(const std::string& path) const;
  // Reads the file at path (for a workbook its sheet named sheetName, the first when empty).
  virtual FormatText read(const std::string& path, const std::string& sheetName) const = 0;
  // The ending of fileName's shortened name: the ending that keeps the file's kind.
  virtual std::string shortEnding(const std::string& fileName) const;
  // The warning for what the import of text parsed (textWarning: the text import's own,
  // for fields that are mostly not numbers), naming the file displayName.
  virtual std::string warning(const FormatText& text, const ParsedData& parsed,
                              const std::string& displayName, std::string textWarning) const {
    (void)text, (void)parsed, (void)displayName;
    return textWarning;
  }
};

}  // namespace tabrix
