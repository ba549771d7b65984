// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's displays, one row each: number, name, whether it can be saved, whether the
// wizard has it on by default, what it costs, and its writers. The report, the saved-output
// file, the results file, the limits and the control file's flag line go over this table;
// `scorva --list-displays` prints it for the wizard's own list to be held against.
#pragma once

#include <array>
#include <ostream>

namespace scorva {

struct Control;
struct Analysis;
struct RunShape;

namespace displays {

class Sink;
class JsonOut;

struct Display {
  int number;
  const char* name;
  bool savable;
  bool onByDefault;
  bool needsComponents;  // the analysis computes the principal components for it
  // Estimates from the run's shape: the display's bytes in the report; its bytes in the
  // saved-output file (0 for one that cannot be saved); the bytes its entry of the results
  // file holds while it is written.
  double (*reportBytes)(const Control&, const RunShape&);
  double (*savedBytes)(const RunShape&);
  double (*resultsBytes)(const RunShape&);
  // The writers: the report's block, the saved-output file's block (none for a display
  // that cannot be saved) and the members of its entry in the results file. Each computes
  // the display's figures once and only formats them.
  void (*text)(Sink&, const Control&, const Analysis&, int number);
  void (*saved)(Sink&, const Control&, const Analysis&, int number);
  void (*json)(JsonOut&, const Control&, const Analysis&, int number);
};

inline constexpr int kDisplayCount = 19;
// Display 3, the agreement among the observers: the one display besides the components'
// whose figures the analysis makes apart from the measures.
inline constexpr int kAgreementDisplay = 3;
// The count as the control file's messages say it.
inline constexpr const char* kDisplayCountWord = "nineteen";

extern const std::array<Display, kDisplayCount> kDisplays;

// The row of display `number` (1 .. kDisplayCount).
const Display& display(int number);
const char* displayName(int number);

// The table for other programs, one display a line, tab-separated:
// NUMBER, "save" or "-", "on" or "off", NAME.
void writeDisplayList(std::ostream& out);

}  // namespace displays
}  // namespace scorva
