// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's progress lines on its standard error: `progress FRACTION STAGE`, FRACTION
// from 0 to 1, STAGE one word. Only these lines start with "progress ".
#include <optional>
#include <string>
#include <string_view>

namespace tabrix {

struct EngineProgress {
  double fraction = 0;  // 0..1
  std::string stage;
};

// True for every line in the progress form's place, well formed or not: such a line is
// never part of the engine's error text.
bool isProgressLine(std::string_view line);

// The stage and fraction a well-formed progress line carries (a fraction outside 0..1 is
// brought inside); nothing for any other line.
std::optional<EngineProgress> parseProgressLine(std::string_view line);

// The engine's standard error as it comes, line by line: progress lines are taken apart,
// the others kept as its error text (only the last part of a long one).
class EngineErrorOutput {
 public:
  // The progress the line carries, if any; any other line is kept.
  std::optional<EngineProgress> add(std::string_view line);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace tabrix
