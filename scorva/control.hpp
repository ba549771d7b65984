// SPDX-License-Identifier: GPL-3.0-or-later
// The control file the front-end writes and the engine reads on standard input.
#pragma once

#include "displays/catalogue.hpp"

#include <array>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scorva {

// The input a fault lies in, as the machine-readable error line names it.
enum class InputField { Control, Data, Components, MinEigenvalue, Json };
// The field's word on the error line: control, data, components, min-eigenvalue, json.
const char* inputFieldWord(InputField field);

// A fault in one of the input files: which file (kControlFileName, "data file " and its
// name, or "argument --" and the argument's name), which line, what was expected.
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, int line, const std::string& what);
  InputError(const std::string& file, const std::string& what);
  InputField field() const { return field_; }
  int line() const { return line_; }  // 0: the fault has no line

 private:
  InputField field_;
  int line_ = 0;
};

struct Condition {
  std::string name;
  int from = 0;  // first stimulus, counted from 1
  int to = 0;    // last stimulus
};

struct Control {
  std::string title;
  int observers = 0;
  int stimuli = 0;
  std::string dataPath;
  int responses = 0;
  std::string outMissing;             // the output scale's missing value, as text
  std::vector<int> outScale;          // every value on the line (at least `responses`)
  std::vector<int> inScale;           // every value after the 09999 marker
  int conditionCount = 0;             // as written on its line
  std::vector<Condition> conditions;  // those in use: the first conditionCount lines
  std::vector<std::string> names;     // one per stimulus, or empty for NO NAMES
  std::optional<double> rem1, rem2, rem3, rem4;
  std::vector<int> excludedObservers;  // numbers as written, counted from 1
  std::vector<int> excludedStimuli;
  std::optional<int> components;
  std::optional<double> minEigenvalue;
  std::array<char, displays::kDisplayCount> flags{};  // ' ', '1' or '2' for each display
  double threshold = 0;
  std::string savedName;           // empty for "none"
  int savedNameLine = 0;           // the line that names it
  std::vector<std::string> notes;  // readings worth telling the reader about

  bool shown(int display) const { return flags[display - 1] != ' '; }
  bool saved(int display) const { return flags[display - 1] == '2'; }
};

inline constexpr const char* kControlFileName = "control file (standard input)";

// Values given on the command line for the principal-component line's two fields. The
// outer optional says whether the argument was given; the inner one holds its value, empty
// for an empty text ("absent", as an empty field on the line).
struct ComponentArguments {
  std::optional<std::optional<int>> components;
  std::optional<std::optional<double>> minEigenvalue;
};

// Reads the text of --components and --min-eigenvalue; throws InputError naming the argument
// when a text is neither empty nor a number the field can hold.
std::optional<int> componentsArgument(std::string_view text);
std::optional<double> minEigenvalueArgument(std::string_view text);

// Reads the whole control file; throws InputError on the first fault. Given arguments take
// precedence over the principal-component line; when both are given the line is not needed
// to read (a line that does not read is then only noted).
Control readControl(std::istream& in, const ComponentArguments& args = {});

}  // namespace scorva
