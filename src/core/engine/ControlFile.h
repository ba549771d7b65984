// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine control file: the fixed-column text the engine reads on its standard input.
#include <ostream>
#include <string>
#include <string_view>

#include "engine/RunParameters.h"

namespace tabrix {

class AppContext;

struct ControlFileResult {
  // At least one display is to be written to the saved-output file.
  bool saved = false;
  // The threshold was empty: the file ends after the principal-component line.
  bool emptyThreshold = false;
};

// The control file's bytes.
ControlFileResult writeControlFile(const RunParameters& parameters, std::ostream& out);

enum class RunFileOutcome { Written, EmptyThreshold, WriteFailed };
// Writes vRunFileName whole and sets Saved. An empty threshold shows its box (the file then
// ends after the principal-component line); a failed write shows a box naming the path and
// the reason and leaves any earlier file as it was.
RunFileOutcome writeRunFile(AppContext& app);

// The field forms of the control file, exposed for their own tests.
// Z: at least five digits, zero-padded; a text that is not numeric is kept as it is.
std::string zeroPadded(std::string_view text);
std::string zeroPadded(long long value);
// R5 / R6: right-aligned in `width` columns, a longer text whole.
std::string rightAligned(std::string_view text, std::size_t width);

}  // namespace tabrix
