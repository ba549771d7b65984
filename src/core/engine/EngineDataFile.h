// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine data file (one line per stimulus, five columns per observer, CR LF) and the
// input defaults put into the Input Parameters page on Forward from the Data page.
#include <ostream>
#include <string_view>

#include "app/AtomicFile.h"

namespace tabrix {

class AppContext;
struct AnalysisState;

// Forward from the Data page: the engine data file, then the input defaults and the scale
// preset. A failed write shows nothing and changes no field; the result tells the caller.
WriteResult commitDataPage(AppContext& app);

// The engine data file's bytes in the confirmed orientation.
void writeEngineData(const AnalysisState& st, std::ostream& out);

// The five-character field of one rating, right-aligned ("    7", " 9999", "-1234").
std::string_view engineField(int value);

}  // namespace tabrix
