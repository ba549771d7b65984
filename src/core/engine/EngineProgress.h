// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's progress lines on its standard error: `progress FRACTION STAGE`, FRACTION
// from 0 to 1, STAGE one word. Only these lines start with "progress ". A fault that stops
// it comes as `error LINE FIELD TEXT` beside its message for a person.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The fault an error line names: the line of the input at fault (0: none), the input
// ("control", "data", "components", "min-eigenvalue", "json", "limits"; for an output file
// that was not written "disk" when there was no room for it, "output" otherwise) and the
// message.
struct EngineFault {
  int line = 0;
  std::string field;
  std::string text;
};
// The fault a well-formed error line carries; nothing for any other line.
std::optional<EngineFault> parseErrorLine(std::string_view line);

// The engine's standard error as it comes, line by line: progress lines are taken apart,
// an error line kept as the fault, the others kept as its error text (only the last part
// of a long one).
class EngineErrorOutput {
 public:
  EngineErrorOutput() = default;
  // Every line of a whole standard error at once.
  explicit EngineErrorOutput(std::string_view all);
  // The progress the line carries, if any.
  std::optional<EngineProgress> add(std::string_view line);
  const std::string& text() const { return text_; }
  // The last error line's fault, if any.
  const std::optional<EngineFault>& fault() const { return fault_; }
  // Whether any error line named the field.
  bool named(std::string_view field) const;

 private:
  std::string text_;
  std::optional<EngineFault> fault_;
  std::vector<std::string> fields_;  // every error line's field, in order
};

}  // namespace tabrix
