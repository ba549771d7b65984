// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check before the engine starts: what the engine would refuse in the control file the
// page gives, said in the page's terms ("Output scale: value 5 is empty").
#include <optional>
#include <string>
#include <vector>

#include "app/Host.h"
#include "engine/EngineProgress.h"
#include "engine/RunParameters.h"

namespace tabrix {

class AppContext;

// The first item, in the control file's order, that the engine's reading rules refuse or
// would read as something else than the page says; nothing when the file will read. The
// message starts with the page's name of the field. It reads what the control file's writer
// reads.
std::optional<std::string> preRunFault(const RunParameters& parameters);

// The check as the Run and "Just a run file" buttons make it: a refusal is shown in the
// parameter pages' error box and false returned.
bool preRunCheck(AppContext& app);

// The engine's own check as the last gate before Run starts it: `scorva --check` reads the
// control file just written and the data file and analyses nothing. The request starts it;
// its end is judged by engineCheckEnded: a refusal is shown with the page's name for the
// line it names where known (Refused); so is an engine that fails otherwise (Failed).
enum class EngineCheck { Accepted, Refused, Failed };
StartRequest engineCheckRequest(AppContext& app);
EngineCheck engineCheckEnded(AppContext& app, ProcessStatus status,
                             const EngineErrorOutput& errors);

// The box text for a refusal on the engine's standard error: the page field its error line
// names (by the line and the input), then the engine's own words.
std::string engineFaultInPageTerms(const RunParameters& parameters,
                                   const EngineErrorOutput& engineErrors);
std::string engineFaultInPageTerms(const RunParameters& parameters,
                                   const std::string& engineErrors);

// The arguments that carry the principal-component options to the engine, which take
// precedence over the control file's line: the texts as typed, empty when display 13 is off
// (an empty text means absent, as an empty field on the line).
std::vector<std::string> componentArguments(const RunParameters& parameters);

}  // namespace tabrix
