// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/FormatRegistry.h"

#include <algorithm>
#include <cctype>

#include "app/Translate.h"
#include "data/formats/TextFormat.h"
#include "data/formats/WorkbookFormat.h"

namespace tabrix {

namespace {

// These four objects are all the formats there are. dataFormats lists them, and dataFormatOf falls
// back to the tab-text one.
const TextFormat kTabText(TABRIX_TRANSLATE_NOOP("Data", "Tab Delimited File"), ".txt", false);
const TextFormat kCommaText(TABRIX_TRANSLATE_NOOP("Data", "Comma Delimited File"), ".csv", true);
const WorkbookFormat kXlsx(".xlsx");
const WorkbookFormat kOds(".ods");

bool endsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  // Compares the tail byte by byte, ignoring ASCII case, so "DATA.CSV" ends with ".csv". A name
  // shorter than the tail never matches.
  return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

std::string_view fileNameOf(std::string_view path) {
  // Both separators count, so a dot in a folder name is never read as the file's ending. With no
  // separator, the whole path is the name.
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The default for formats without sheets: an empty list with its error set to the reason.
SheetList DataFormat::sheets(const std::string&) const {
  SheetList none;
  none.error = translate("Data", "it holds no sheets.");
  return none;
}

std::string DataFormat::shortEnding(const std::string&) const {
  return std::string(extension());
}

const std::vector<const DataFormat*>& dataFormats() {
  // This order is the lookup order of registeredFormatOf, where the first matching ending wins,
  // and also the order of the dialog's entries.
  static const std::vector<const DataFormat*> formats{&kTabText, &kCommaText, &kXlsx, &kOds};
  return formats;
}

const DataFormat* registeredFormatOf(std::string_view path) {
  const std::string_view name = fileNameOf(path);
  for (const DataFormat* f : dataFormats()) {
    if (endsWithNoCase(name, f->extension())) return f;
  }
  return nullptr;
}

const DataFormat& dataFormatOf(std::string_view path) {
  const DataFormat* f = registeredFormatOf(path);
  // A name with no known ending is read as tab-delimited text, so "notes.dat" gets the tab format.
  return f ? *f : kTabText;
}

std::string dataFileFilter() {
  const auto& formats = dataFormats();
  // Every kind at once comes first, so no data file is hidden at the start.
  std::string names, patterns;
  for (const DataFormat* f : formats) {
    // Builds the all-files entry: with these four formats the label lists "*.txt *.csv *.xlsx
    // *.ods" and the pattern is "*.txt;*.csv;*.xlsx;*.ods".
    names += (names.empty() ? "*" : " *") + std::string(f->extension());
    patterns += (patterns.empty() ? "*" : ";*") + std::string(f->extension());
  }
  std::string filter = fillIn(translate("Data", "All data files (%1)"), {names}) + "|" + patterns;
  for (std::size_t i = 0; i < formats.size();) {
    std::size_t j = i;
    std::string patterns;
    // Only neighbouring formats with the same group name merge into one entry, so formats sharing
    // a group must sit next to each other in dataFormats.
    for (; j < formats.size() && formats[j]->filterName() == formats[i]->filterName(); ++j) {
      patterns += (j == i ? "*" : ";*") + std::string(formats[j]->extension());
    }
    // Each entry is a label and its patterns separated by '|', and the entries are joined by '|'
    // as well.
    if (!filter.empty()) filter += '|';
    filter += translateMarked("Data", std::string(formats[i]->filterName()).c_str()) + "(" +
              patterns + ")|" + patterns;
    i = j;
  }
  return filter;
}

std::string withoutDataExtension(std::string name) {
  if (const DataFormat* f = registeredFormatOf(name))
    name.resize(name.size() - f->extension().size());
  return name;
}

std::vector<std::string> companionDataFileNames(const std::string& paramPath) {
  const std::size_t dot = paramPath.find_last_of('.');
  // A path with a dot gives eight names: "run.tbx" yields run.csv, run.CSV, run.txt, run.TXT, then
  // the two workbook endings in the same way.
  if (dot == std::string::npos) return {};
  const std::string stem = paramPath.substr(0, dot);
  // Comma-delimited text is looked for first: it is what the examples and most exports are.
  std::vector<std::string> names;
  const DataFormat* const order[] = {&kCommaText, &kTabText, &kXlsx, &kOds};
  for (const DataFormat* f : order) {
    names.push_back(stem + std::string(f->extension()));
    // Both spellings are listed so that either is found where file names tell case apart.
    names.push_back(stem + upperCase(f->extension()));
  }
  return names;
}

bool isParameterFileName(std::string_view path) {
  const std::string_view name = fileNameOf(path);
  // A name that is only ".tbx" is not a parameter file.
  return name.size() > 4 && endsWithNoCase(name, ".tbx");
}

bool hasFileExtension(std::string_view path) {
  const std::string_view name = fileNameOf(path);
  const std::size_t dot = name.rfind('.');
  // A trailing dot is not an ending: "name." gives false, while ".profile" gives true.
  return dot != std::string_view::npos && dot + 1 < name.size();
}

bool isHtmlFileName(std::string_view path) {
  const std::string_view name = fileNameOf(path);
  return hasFileExtension(name) && (endsWithNoCase(name, ".html") || endsWithNoCase(name, ".htm"));
}

bool isSvgFileName(std::string_view path) {
  return hasFileExtension(path) && endsWithNoCase(fileNameOf(path), ".svg");
}

}  // namespace tabrix
