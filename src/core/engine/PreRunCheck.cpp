// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PreRunCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/AnalysisState.h"
#include "app/AppContext.h"
#include "app/AtomicFile.h"
#include "app/MainForm.h"
#include "app/NumericText.h"
#include "app/Translate.h"
#include "engine/EngineRun.h"
#include "params/ParamTable.h"

namespace tabrix {

namespace {

using params::ControlLine;
using params::controlLineCaption;
using params::kControlLineKinds;
using params::shownCaption;
using Fault = std::optional<std::string>;

// The widest number a zero-padded field of the control file holds in its five digits.
constexpr double kFiveDigits = 99999;

bool hasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The control file's writer drops line breaks (every item sits on one line).
std::string oneLine(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != '\r' && c != '\n') s += c;
  return s;
}

// A text as the Summary page shows it: each line break as " / ".
std::string shown(std::string_view text) {
  std::string s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\r' || text[i] == '\n')
      s += " / ";
    else
      s += text[i];
  }
  return s;
}

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Every message names the page's field first, in the user's language; each is one whole
// sentence with the field and the values filled in.
std::string said(const char* pattern, std::initializer_list<std::string_view> values) {
  return fillIn(translateMarked("PreRunCheck", pattern), values);
}

Fault notANumber(const std::string& field, const std::string& text) {
  return said(TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: \"%2\" is not a number"),
              {field, shown(text)});
}

Fault isEmpty(const std::string& field) {
  return said(TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1 is empty"), {field});
}

// A zero-padded field: empty adds nothing, a number is rounded to a whole number that must
// fit five digits (and a sign), anything else is written as it stands and does not read.
Fault zeroPaddedFault(const std::string& field, const std::string& text) {
  const auto v = numericValue(text);
  if (!v) return notANumber(field, text);
  if (std::fabs(roundHalfEven(*v)) > kFiveDigits)
    return said(TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: %2 does not fit in five digits"),
                {field, shown(text)});
  return std::nullopt;
}

// fieldPattern names value %1 of the scale.
Fault scaleFault(const char* fieldPattern, const std::array<std::string, 10>& values,
                 int responses) {
  for (int k = 1; k <= 10; ++k) {
    const std::string& v = values[std::size_t(k - 1)];
    const std::string field = said(fieldPattern, {std::to_string(k)});
    // Empty values add nothing to the line, so a later value would take this one's place.
    if (v.empty()) {
      if (k <= responses) return isEmpty(field);
      continue;
    }
    if (Fault f = zeroPaddedFault(field, v)) return f;
  }
  return std::nullopt;
}

// Plain digits with an optional minus sign: the engine's reading of an exclusion slot.
std::optional<long long> wholeNumber(std::string_view t) {
  std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  if (i == t.size() || t.size() - i > 18) return std::nullopt;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    v = v * 10 + (t[i] - '0');
  }
  return t[0] == '-' ? -v : v;
}

// notOnePattern and notManyPattern: "%1: %2 is not an observer; there is 1" and "...
// there are %3".
Fault exclusionFault(const std::array<std::string, 8>& boxes, const std::string& field,
                     const char* notOnePattern, const char* notManyPattern, int count) {
  // An empty first box gives an empty line: nothing is excluded and nothing else is read.
  if (oneLine(boxes[0]).empty()) return std::nullopt;
  for (const std::string& raw : boxes) {
    const std::string_view t = trimmed(raw);
    if (t.empty() && !hasLineBreak(raw)) continue;
    const auto n = hasLineBreak(raw) ? std::nullopt : wholeNumber(t);
    if (!n) {
      return said(TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: \"%2\" is not one whole number"),
                  {field, shown(raw)});
    }
    if (*n < 1 || *n > count)
      return said(count == 1 ? notOnePattern : notManyPattern, {field, t, std::to_string(count)});
    // Each number has five columns; a longer text runs into the blanks after it.
    if (raw.size() > 5) {
      return said(TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: \"%2\" is longer than five characters"),
                  {field, raw});
    }
  }
  return std::nullopt;
}

// The lines the control file writer gives the condition block: condition 1, then each
// further one while its name box is filled.
int conditionLinesWritten(const RunParameters& p) {
  int written = 1;
  while (written < 5 && !oneLine(p.conditions[std::size_t(written)].name).empty()) ++written;
  return written;
}

Fault conditionFaults(const RunParameters& p) {
  const int stimuli = p.stimuli;
  const int written = conditionLinesWritten(p);
  const int used = std::max<int>(1, p.conditionCount);
  if (used > written) {
    const std::string field = controlLineCaption(ControlLine::ConditionCount);
    if (used > 5) {
      return said(
          TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: %2 conditions, but the page holds at most 5"),
          {field, std::to_string(p.conditionCount)});
    }
    return said(
        TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: %2 conditions, but condition %3 has no name"),
        {field, std::to_string(p.conditionCount), std::to_string(written + 1)});
  }
  for (int k = 1; k <= written; ++k) {
    const std::string n = std::to_string(k);
    const RunParameters::Condition& c = p.conditions[std::size_t(k - 1)];
    const std::string name = oneLine(c.name);
    if (name.size() > 10) {
      return said(TABRIX_TRANSLATE_NOOP("PreRunCheck",
                                        "Condition %1: the name %2 is longer than ten characters"),
                  {n, name});
    }
    const std::pair<const char*, const std::string*> parts[] = {
        {TABRIX_TRANSLATE_NOOP("PreRunCheck", "Condition %1 From"), &c.from},
        {TABRIX_TRANSLATE_NOOP("PreRunCheck", "Condition %1 To"), &c.to}};
    for (const auto& part : parts) {
      const std::string field = said(part.first, {n});
      if (part.second->empty()) return isEmpty(field);
      if (Fault f = zeroPaddedFault(field, *part.second)) return f;
    }
    if (k > used) continue;  // written but not used: it only has to read
    const double from = roundHalfEven(*numericValue(c.from));
    const double to = roundHalfEven(*numericValue(c.to));
    auto whole = [](double v) { return decimalText(static_cast<long long>(v)); };
    if (from < 1) {
      return said(TABRIX_TRANSLATE_NOOP("PreRunCheck", "Condition %1 From: %2 is not a stimulus"),
                  {n, whole(from)});
    }
    if (to > stimuli) {
      return said(
          stimuli == 1
              ? TABRIX_TRANSLATE_NOOP("PreRunCheck",
                                      "Condition %1 To: %2 is past the last stimulus; there is 1")
              : TABRIX_TRANSLATE_NOOP(
                    "PreRunCheck", "Condition %1 To: %2 is past the last stimulus; there are %3"),
          {n, whole(to), std::to_string(stimuli)});
    }
    if (from > to) {
      return said(TABRIX_TRANSLATE_NOOP("PreRunCheck", "Condition %1: From %2 is after To %3"),
                  {n, whole(from), whole(to)});
    }
  }
  return std::nullopt;
}

// Empty means absent; otherwise a number (line breaks included are not).
Fault numberFault(const std::string& field, const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (!numericValue(text)) return notANumber(field, text);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> preRunFault(const RunParameters& p) {
  if (oneLine(p.outputMissing).size() > 5) {
    return said(
        TABRIX_TRANSLATE_NOOP("PreRunCheck",
                              "Output scale: the missing value %1 is longer than five characters"),
        {p.outputMissing});
  }
  if (Fault f = scaleFault(TABRIX_TRANSLATE_NOOP("PreRunCheck", "Output scale: value %1"),
                           p.outputScale, p.responses))
    return f;
  if (Fault f = scaleFault(TABRIX_TRANSLATE_NOOP("PreRunCheck", "Input scale: value %1"),
                           p.inputScale, p.responses))
    return f;
  if (Fault f = conditionFaults(p)) return f;

  if (p.namedStimuli && !p.headerNames.empty() &&
      trimmed(oneLine(p.headerNames[0]).substr(0, 10)) == "NO NAMES") {
    return translate("PreRunCheck",
                     "Data file: the first stimulus is named NO NAMES, which the engine reads as "
                     "a file without names");
  }

  if (trimmed(p.poorCorrelation).size() > 0 || hasLineBreak(p.poorCorrelation)) {
    if (Fault f = numberFault(shownCaption(ControlLine::Removals, 3), p.poorCorrelation)) return f;
  }
  if (Fault f = exclusionFault(
          p.excludedObservers, controlLineCaption(ControlLine::ExcludedObservers),
          TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: %2 is not an observer; there is 1"),
          TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: %2 is not an observer; there are %3"),
          p.observers))
    return f;
  if (Fault f = exclusionFault(
          p.excludedStimuli, controlLineCaption(ControlLine::ExcludedStimuli),
          TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: %2 is not a stimulus; there is 1"),
          TABRIX_TRANSLATE_NOOP("PreRunCheck", "%1: %2 is not a stimulus; there are %3"),
          p.stimuli))
    return f;

  if (p.pca) {
    if (!p.components.empty()) {
      const auto v = numericValue(p.components);
      if (!v || *v < 1 || *v > kFiveDigits || *v != std::floor(*v)) {
        return said(TABRIX_TRANSLATE_NOOP("PreRunCheck",
                                          "%1: \"%2\" is not a whole number from 1 to 99999"),
                    {shownCaption(ControlLine::Pca, 1), shown(p.components)});
      }
    }
    if (Fault f = numberFault(shownCaption(ControlLine::Pca, 2), p.eigenvalue)) return f;
  }

  // An empty threshold is the control file writer's own message.
  if (Fault f = numberFault(shownCaption(ControlLine::Flags, 0), p.threshold)) return f;
  return std::nullopt;
}

bool preRunCheck(AppContext& app) {
  const Fault f = preRunFault(runParameters(app.st, app.frmMain));
  if (!f) return true;
  app.paramError(*f);
  return false;
}

namespace {

// The page's name for line `line` of the control file as the writer lays it out.
std::string fieldOfControlLine(const RunParameters& p, int line) {
  const int conditions = conditionLinesWritten(p);
  const int names = p.namedStimuli ? std::max<int>(1, p.columns) : 1;
  int at = 1;
  for (int kind = 0; kind < kControlLineKinds; ++kind) {
    const auto section = static_cast<ControlLine>(kind);
    const int lines = section == ControlLine::DataFile        ? 4
                      : section == ControlLine::Condition     ? conditions
                      : section == ControlLine::StimulusNames ? names
                                                              : 1;
    if (line >= at && line < at + lines) return controlLineCaption(section, line - at + 1);
    at += lines;
  }
  return {};
}

std::string lastLine(const std::string& text) {
  std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end + 1 - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

std::string engineFaultInPageTerms(const RunParameters& p, const std::string& engineErrors) {
  return engineFaultInPageTerms(p, EngineErrorOutput(engineErrors));
}

std::string engineFaultInPageTerms(const RunParameters& p, const EngineErrorOutput& errors) {
  const std::optional<EngineFault>& fault = errors.fault();
  const std::string message = fault ? fault->text : lastLine(errors.text());
  std::string field;
  if (fault && fault->field == "control") {
    field = fieldOfControlLine(p, fault->line);
  } else if (fault && fault->field == "data") {
    field = controlLineCaption(ControlLine::DataFile);
  } else if (fault && fault->field == "components") {
    field = shownCaption(ControlLine::Pca, 1);
  } else if (fault && fault->field == "min-eigenvalue") {
    field = shownCaption(ControlLine::Pca, 2);
  }
  // The engine's own words follow in parentheses, as it wrote them.
  const std::string lead =
      field.empty()
          ? translate("PreRunCheck", "The statistics engine cannot read what the page gives.")
          : fillIn(translate("PreRunCheck",
                             "%1: the statistics engine cannot read what the page "
                             "gives."),
                   {field});
  return lead + (message.empty() ? std::string() : "\r(" + message + ")");
}

StartRequest engineCheckRequest(AppContext& app) {
  StartRequest request;
  request.program = enginePath(app);
  request.arguments = {"--check"};
  for (std::string& a : componentArguments(runParameters(app.st, app.frmMain)))
    request.arguments.push_back(a);
  const std::string& data = app.st.vDataFileName;
  const std::size_t slash = data.find_last_of("/\\");
  request.workingFolder = slash == std::string::npos ? std::string() : data.substr(0, slash + 1);
  request.stdinFile = app.st.vRunFileName;
#ifdef _WIN32
  request.stdoutFile = "NUL";
#else
  request.stdoutFile = "/dev/null";  // a check writes no report
#endif
  request.hidden = true;  // its standard error is read as it comes
  return request;
}

EngineCheck engineCheckEnded(AppContext& app, ProcessStatus status,
                             const EngineErrorOutput& errors) {
  if (status.state == ProcessState::Exited && status.code == 0) return EngineCheck::Accepted;
  if (status.state == ProcessState::Exited && status.code == 2) {
    app.paramError(engineFaultInPageTerms(runParameters(app.st, app.frmMain), errors));
    return EngineCheck::Refused;
  }
  const std::string engineSaid = lastLine(errors.text());
  const std::string why =
      status.state != ProcessState::Exited
          ? translate("PreRunCheck",
                      "The statistics engine could not check the control file: it stopped "
                      "abnormally.")
          : fillIn(translate("PreRunCheck",
                             "The statistics engine could not check the control file: it ended "
                             "with status %1."),
                   {std::to_string(status.code)});
  app.msgBox(why + (engineSaid.empty() ? std::string() : "\r" + engineSaid), BoxStyle::Critical,
             "");
  return EngineCheck::Failed;
}

std::vector<std::string> componentArguments(const RunParameters& p) {
  return {"--components", p.pca ? p.components : std::string(), "--min-eigenvalue",
          p.pca ? p.eigenvalue : std::string()};
}

}  // namespace tabrix
