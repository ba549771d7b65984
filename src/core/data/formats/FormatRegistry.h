// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of file formats: the one place that knows file name endings. Every question
// about what a name's ending means (which data format reads the file, the file dialog's
// list, the name without its ending, a parameter file, an export's kind) is answered here.
#include <string>
#include <string_view>
#include <vector>

#include "data/formats/DataFormat.h"

namespace tabrix {

// The data formats, in the order the file dialog lists them.
const std::vector<const DataFormat*>& dataFormats();

// The format whose ending the file name of path has, in any case; nothing for another name.
const DataFormat* registeredFormatOf(std::string_view path);
// The format that reads the file at path: its registered one, or tab-delimited text for any
// other name.
const DataFormat& dataFormatOf(std::string_view path);

// The open dialog's filter of the data formats, "Name(*.a;*.b)|*.a;*.b|..." with the
// formats of one group together.
std::string dataFileFilter();

// A name without the ending of its data format, in any case (other endings stay, so that no
// derived name can be the data file itself).
std::string withoutDataExtension(std::string name);

// The files a parameter file's data may be in, in the order they are looked for: its name
// with each data format's ending in lower and in upper case.
std::vector<std::string> companionDataFileNames(const std::string& paramPath);

// Whether a path names a parameter file (by its ending .tbx, in any case).
bool isParameterFileName(std::string_view path);

// Whether a file name has an ending at all (text after a dot in its last part).
bool hasFileExtension(std::string_view path);
// Whether an exported report is to be an HTML page (.html or .htm), not a PDF document.
bool isHtmlFileName(std::string_view path);
// Whether an exported chart is to be an SVG drawing (.svg), not a PNG picture.
bool isSvgFileName(std::string_view path);

}  // namespace tabrix
