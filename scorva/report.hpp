// The plain-text report and the saved-output file.
#pragma once

#include "analysis.hpp"
#include "control.hpp"

#include <functional>
#include <ostream>
#include <string>

namespace scorva {

inline constexpr const char* kDisplayNames[19] = {
    "Raw ratings",
    "Raw ratings if removals occur",
    "Correspondence among Observers",
    "Analysis by Stimuli",
    "Distribution of Ratings",
    "Stimulus-level correlation table",
    "Condition-level correlation table",
    "Scattergram of two output measures",
    "Z-scores",
    "Least squares ratings",
    "Baseline-adjusted Z-scores",
    "Baseline-adjusted least squares ratings",
    "PCA Eigenvalues",
    "PCA Component loadings",
    "PCA Component scores",
    "PCA Scattergrams of loadings",
    "PCA Scattergrams of scores",
    "PCA Correlations of components",
    "Analysis by Observers",
};

// Writes the title block and every display whose flag is set.
// displayDone, when given, is called after each display with its number.
void writeReport(std::ostream& out, const Control& c, const Analysis& a,
                 const std::function<void(int)>& displayDone = {});

// Writes one block per display whose flag is 2.
void writeSavedOutput(std::ostream& out, const Control& c, const Analysis& a);

// A text scattergram of 60 columns by 20 rows with both axes labelled; pairs with a
// value that is not finite are left out.
std::string scattergram(const std::vector<double>& x, const std::vector<double>& y,
                        const std::string& xName, const std::string& yName);

}  // namespace scorva
