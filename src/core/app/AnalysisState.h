// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of the analysis in hand: file names, the rating matrix, a copy of every run
// parameter and the wizard page.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Displays.h"
#include "app/RatingMatrix.h"

namespace tabrix {

struct AnalysisState {
  std::int16_t vFormNum = 0;
  bool Saved = false;
  std::string vSavePath;
  std::string vLastPath;
  std::string vFileName;
  std::string vInTitle;
  std::int16_t vNumValues = 0;
  std::array<std::string, 10> vIn;  // vIn1 .. vIn10 at [0] .. [9]
  std::string vOutMis;
  std::array<std::string, 10> vOut;  // vOut1 .. vOut10
  std::int16_t vNumConditions = 0;
  struct Condition {
    std::string name, from, to;
  };
  std::array<Condition, 5> vCon;  // vCon1Name .. vCon5To
  std::int16_t vRem1 = 0;
  std::int16_t vRem2 = 0;
  std::string vRem3;
  std::int16_t vRem4 = 0;
  std::array<std::string, 8> vExOb;                   // vExOb1 .. vExOb8
  std::array<std::string, 8> vExStim;                 // vExStim1 .. vExStim8
  std::array<std::int16_t, kDisplayCount> vOutDis{};  // vOutDis1 .. (check states), a display each
  std::array<std::int16_t, kDisplayCount> vOutSav{};  // vOutSav1 ..
  std::string vScatterThresh;
  std::string vComponents;
  std::string vEigenvalue;
  std::int16_t rowCount = 0;
  std::int16_t colCount = 0;
  bool vTransposedSwitch = false;
  bool Labels = false;
  std::int16_t maxval = 0;
  std::int16_t minval = 0;
  std::string vDataFileName;
  // The sheet of a workbook data file the ratings are read from; empty: the first one.
  std::string vDataSheetName;
  std::string vDatFileName;
  std::string vOutFileName;
  std::string vSavFileName;
  std::string vTbxFileName;
  std::string vRunFileName;
  RatingMatrix Ratings;
  // Entry k of the header line at [k - 1].
  std::vector<std::string> HeaderNames;
};

}  // namespace tabrix
