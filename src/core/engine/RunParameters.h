// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one run of the engine is given: every value the control file, the pre-run check and
// the engine's arguments read, taken from the page and the analysis state in one place.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Displays.h"
#include "app/MainForm.h"

namespace tabrix {

struct AnalysisState;

struct RunParameters {
  std::string title;  // the title box as typed
  int observers = 0;
  int stimuli = 0;
  std::string dataFileName;  // the engine data file
  std::int16_t responses = 0;
  std::string outputMissing;
  std::array<std::string, 10> outputScale;
  std::array<std::string, 10> inputScale;
  std::int16_t conditionCount = 0;
  struct Condition {
    std::string name;      // the page's name box
    std::string keptName;  // the name as the state keeps it, whose length pads the line
    std::string from, to;
  };
  std::array<Condition, 5> conditions;
  // The stimuli are named on their own lines: the data file's header named its columns and
  // the data are not transposed. Column k is named headerNames[k - 1] (or "s" and k where
  // the header stopped short).
  bool namedStimuli = false;
  int columns = 0;
  std::vector<std::string> headerNames;
  std::int16_t observerMissing = 0;  // # missing to remove observer
  std::int16_t stimulusMissing = 0;  // # missing to remove stimulus
  std::string poorCorrelation;
  std::int16_t poorRange = 0;
  std::array<std::string, 8> excludedObservers;  // the page's boxes as typed
  std::array<std::string, 8> excludedStimuli;
  bool pca = false;  // the PCA display (13) is shown
  std::string components, eigenvalue;
  struct Display {
    int shown = 0;  // check states: 0, 1 or 2 (grayed)
    int saved = 0;
  };
  std::array<Display, kDisplayCount> displays;
  std::string threshold;  // the threshold box as typed
  std::string baseName;   // the data file's name without its extension
};

RunParameters runParameters(const AnalysisState& st, const MainForm& page);

}  // namespace tabrix
