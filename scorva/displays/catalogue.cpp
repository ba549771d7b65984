// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/catalogue.hpp"

#include "agreement.hpp"
#include "displays/json.hpp"
#include "displays/units.hpp"
#include "limits.hpp"

#include <algorithm>
#include <cmath>

namespace scorva::displays {

namespace {

// A display's bytes in the report beyond its rules, heading and notes.
constexpr double kBlockBytes = 400;

// The saved-output file's blocks: the raw ratings (1, 2), the stimulus table (4) and a
// stimuli-by-observers table of computed values with their means (9 to 12).
double savedRatings(const RunShape& r) {
  return r.cells * 3 + r.s * 20 + r.o * 7;
}
double savedStimuli(const RunShape& r) {
  return r.s * 80;
}
double savedValues(const RunShape& r) {
  return (r.cells + r.s) * 7 + r.s * 20 + r.o * 7;
}
double notSaved(const RunShape&) {
  return 0;
}

// The results file's entries: about 32 bytes a value of the document tree.
double resultsCells(const RunShape& r) {
  return 32 * r.cells;
}
double resultsNone(const RunShape&) {
  return 0;
}

// The side of display 3's observer matrix at most: the observers read, up to the limit
// above which it is left out (fewer may remain, never more).
double matrixSide(const RunShape& r) {
  return std::min(r.o, static_cast<double>(kObserverMatrixLimit));
}

// Most displays' text is of about one size whatever the run.
double smallReport(const Control&, const RunShape&) {
  return kBlockBytes + 4000;
}

double rawReport(const Control&, const RunShape& r) {
  return kBlockBytes + tableBytes(r.s, r.o, r.rawWidth);
}
double valuesReport(const Control&, const RunShape& r) {
  return kBlockBytes + tableBytes(r.s, r.o + 1, 8);
}
double scatterReport(const Control&, const RunShape& r) {
  return kBlockBytes + 1700 * std::max(0.0, r.kept - 1);
}

}  // namespace

const std::array<Display, kDisplayCount> kDisplays = {{
    {1, "Raw ratings", true, true, false, rawReport, savedRatings, resultsCells, rawText, rawSaved,
     rawJson},
    {2, "Raw ratings if removals occur", true, true, false, rawReport, savedRatings, resultsCells,
     rawText, rawSaved, rawJson},
    {3, "Correspondence among Observers", false, true, false,
     // The observer table and matrix, and the lines over every rating with their notes.
     [](const Control&, const RunShape& r) {
       return kBlockBytes + (40 * r.o + tableBytes(matrixSide(r), matrixSide(r), 7)) + 3000;
     },
     notSaved,
     // The observer table, and the observers' matrix made a block of rows at a time.
     [](const RunShape& r) {
       const double side = matrixSide(r);
       return 32 * 3 * r.o +
              matrixWriterBytes(
                  side, static_cast<double>(correlationBlockRows(static_cast<Eigen::Index>(side))));
     },
     agreementText, nullptr, agreementJson},
    {4, "Analysis by Stimuli", true, true, false,
     [](const Control&, const RunShape& r) { return kBlockBytes + 110 * r.s; }, savedStimuli,
     resultsNone, stimuliText, stimuliSaved, stimuliJson},
    {5, "Distribution of Ratings", false, true, false,
     [](const Control& c, const RunShape& r) {
       return kBlockBytes + (r.s + 1) * (20 + 7 * (c.responses + 1));
     },
     notSaved, resultsNone, distributionText, nullptr, distributionJson},
    {6, "Stimulus-level correlation table", false, true, false, smallReport, notSaved, resultsNone,
     measureCorrelationsText, nullptr, measureCorrelationsJson},
    {7, "Condition-level correlation table", false, true, false, smallReport, notSaved, resultsNone,
     conditionMeansText, nullptr, conditionMeansJson},
    {8, "Scattergram of two output measures", false, false, false, smallReport, notSaved,
     resultsNone, measureScatterText, nullptr, measureScatterJson},
    {9, "Z-scores", true, true, false, valuesReport, savedValues, resultsCells, adjustedText,
     adjustedSaved, adjustedJson},
    {10, "Least squares ratings", true, true, false, valuesReport, savedValues, resultsCells,
     adjustedText, adjustedSaved, adjustedJson},
    {11, "Baseline-adjusted Z-scores", true, true, false, valuesReport, savedValues, resultsCells,
     adjustedText, adjustedSaved, adjustedJson},
    {12, "Baseline-adjusted least squares ratings", true, true, false, valuesReport, savedValues,
     resultsCells, adjustedText, adjustedSaved, adjustedJson},
    {13, "PCA Eigenvalues", false, false, true,
     [](const Control&, const RunShape& r) { return kBlockBytes + 60 * r.o; }, notSaved,
     resultsNone, eigenvaluesText, nullptr, eigenvaluesJson},
    {14, "PCA Component loadings", false, false, true,
     [](const Control&, const RunShape& r) { return kBlockBytes + tableBytes(r.o, r.kept, 8); },
     notSaved, [](const RunShape& r) { return 32 * r.o * r.kept; }, loadingsText, nullptr,
     loadingsJson},
    {15, "PCA Component scores", false, false, true,
     [](const Control&, const RunShape& r) { return kBlockBytes + tableBytes(r.s, r.kept, 8); },
     notSaved, [](const RunShape& r) { return 32 * r.s * r.kept; }, scoresText, nullptr,
     scoresJson},
    {16, "PCA Scattergrams of loadings", false, false, true, scatterReport, notSaved, resultsNone,
     loadingsText, nullptr, loadingsJson},
    {17, "PCA Scattergrams of scores", false, false, true, scatterReport, notSaved, resultsNone,
     scoresText, nullptr, scoresJson},
    {18, "PCA Correlations of components", false, false, true,
     [](const Control&, const RunShape& r) { return kBlockBytes + 70 * r.kept; }, notSaved,
     resultsNone, componentCorrelationsText, nullptr, componentCorrelationsJson},
    {19, "Analysis by Observers", false, true, false,
     [](const Control&, const RunShape& r) { return kBlockBytes + 130 * r.o; }, notSaved,
     resultsNone, observersText, nullptr, observersJson},
}};

const Display& display(int number) {
  return kDisplays[static_cast<std::size_t>(number - 1)];
}

const char* displayName(int number) {
  return display(number).name;
}

void writeDisplayList(std::ostream& out) {
  for (const Display& d : kDisplays)
    out << d.number << '\t' << (d.savable ? "save" : "-") << '\t' << (d.onByDefault ? "on" : "off")
        << '\t' << d.name << '\n';
}

}  // namespace scorva::displays
