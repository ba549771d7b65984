// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ControlFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/AppContext.h"
#include "app/AtomicFile.h"
#include "app/MainForm.h"
#include "app/NumericText.h"
#include "app/Translate.h"

namespace tabrix {

namespace {

constexpr const char* kEol = "\r\n";

// Every item sits on one line of a fixed-column file. The exclusion boxes accept Enter
// (multi-line), and a line break there would shift every later line the engine reads, so
// line breaks are dropped from every text put into the file.
std::string oneLine(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') s += c;
  return s;
}

// At most n bytes of a UTF-8 text, never the first part of a letter.
std::string firstBytes(const std::string& text, std::size_t n) {
  if (text.size() <= n) return text;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

std::string spaces(long long n) {
  return n > 0 ? std::string(std::size_t(n), ' ') : std::string();
}

// One exclusion line from the eight boxes: slot k in columns 10k-9 .. 10k-5, the seven
// gaps always written, empty slots after the last filled one adding nothing.
std::string exclusionLine(const std::array<std::string, 8>& boxes) {
  std::array<std::string, 8> slot;
  int last = 0;
  for (int k = 1; k <= 8; ++k) {
    slot[k - 1] = oneLine(boxes[k - 1]);
    if (!slot[k - 1].empty()) last = k;
  }
  if (slot[0].empty()) return {};
  std::string line;
  for (int k = 1; k <= 8; ++k) {
    if (!slot[k - 1].empty())
      line += rightAligned(slot[k - 1], 5);
    else if (k < last)
      line += spaces(5);
    if (k < 8) line += spaces(5);
  }
  return line;
}

// The flag character of display k: ' ', '1' shown, '2' also saved (then `saved` is set).
char displayFlag(const RunParameters& p, int k, bool& saved) {
  const int dis = p.displays[std::size_t(k - 1)].shown;
  if (!displaySaveEnabled(k)) return dis == 0 ? ' ' : '1';
  const int sav = p.displays[std::size_t(k - 1)].saved;
  // A grayed box here comes only from a parameter file; it neither prints nor saves.
  if (dis == 2 || sav == 2) return ' ';
  if (sav == 1) {
    saved = true;
    return '2';
  }
  return dis == 1 ? '1' : ' ';
}

}  // namespace

std::string zeroPadded(long long value) {
  char digits[24];
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
  (void)ec;  // twenty digits at most
  std::string s = value < 0 ? "-" : "";
  if (end - digits < 5) s.append(std::size_t(5 - (end - digits)), '0');
  s.append(digits, end);
  return s;
}

std::string zeroPadded(std::string_view text) {
  if (text.empty()) return {};
  const auto value = numericValue(text);
  if (!value || !std::isfinite(*value)) return std::string(text);
  double r = roundHalfEven(*value);
  if (r == 0) r = 0;  // -0.3 rounds to minus zero, written as 00000
  if (std::fabs(r) < 9.0e18) return zeroPadded(static_cast<long long>(r));
  // Beyond 64 bits: every digit of the whole number, a number of more than five digits
  // being written in full.
  char digits[400];
  auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, std::fabs(r), std::chars_format::fixed, 0);
  if (ec != std::errc()) return std::string(text);
  std::string whole = r < 0 ? "-" : "";
  whole.append(digits, end);
  return whole;
}

std::string rightAligned(std::string_view text, std::size_t width) {
  std::string s = text.size() < width ? std::string(width - text.size(), ' ') : std::string();
  s += text;
  return s;
}

ControlFileResult writeControlFile(const RunParameters& p, std::ostream& out) {
  ControlFileResult result;
  auto line = [&](const std::string& text) { out << text << kEol; };

  line(oneLine(p.title));
  line(zeroPadded(p.observers) + zeroPadded(p.stimuli));
  line("    1");
  line(oneLine(p.dataFileName));
  line(std::string("(").append(decimalText(p.observers)).append("I5)"));
  line(zeroPadded(p.responses));
  {
    std::string scale = rightAligned(oneLine(p.outputMissing), 5);
    for (const std::string& v : p.outputScale) scale += zeroPadded(oneLine(v));
    line(scale);
  }
  {
    std::string scale = "09999";
    for (const std::string& v : p.inputScale) scale += zeroPadded(oneLine(v));
    line(scale);
  }
  line(zeroPadded(p.conditionCount));

  // Condition 1 always; then each further one while its name box is filled.
  for (std::size_t k = 1; k <= p.conditions.size(); ++k) {
    const RunParameters::Condition& c = p.conditions[k - 1];
    const std::string name = oneLine(c.name);
    if (k > 1 && name.empty()) break;
    line(name + spaces(10 - static_cast<long long>(oneLine(c.keptName).size())) + "00000" +
         zeroPadded(oneLine(c.from)) + "00001" + zeroPadded(oneLine(c.to)));
  }

  if (p.namedStimuli) {
    for (int k = 1; k <= p.columns; ++k) {
      // A column the header line did not name is called as the grid heads it.
      if (std::size_t(k) <= p.headerNames.size())
        line(firstBytes(oneLine(p.headerNames[std::size_t(k - 1)]), 10));
      else
        line(std::string("s").append(std::to_string(k)));
    }
  } else {
    line("NO NAMES");
  }

  line(zeroPadded(p.observerMissing) + zeroPadded(p.stimulusMissing) +
       rightAligned(oneLine(p.poorCorrelation), 5) + zeroPadded(p.poorRange));
  line(exclusionLine(p.excludedObservers));
  line(exclusionLine(p.excludedStimuli));
  if (!p.pca) {
    line("");
  } else {
    const std::string comp = oneLine(p.components), eig = oneLine(p.eigenvalue);
    line((comp.empty() ? "" : rightAligned(comp, 5)) + (eig.empty() ? "" : rightAligned(eig, 5)));
  }

  std::string flags;
  for (int k = 1; k <= kDisplayCount; ++k) flags += displayFlag(p, k, result.saved);
  const std::string thresh = oneLine(p.threshold);
  if (thresh.empty()) {
    result.emptyThreshold = true;
    return result;
  }
  line(flags + rightAligned(thresh, 6));
  line(result.saved ? oneLine(p.baseName) + ".sav" : "none");
  return result;
}

RunFileOutcome writeRunFile(AppContext& app) {
  std::ostringstream bytes;
  const ControlFileResult r = writeControlFile(runParameters(app.st, app.frmMain), bytes);
  app.st.Saved = r.saved;
  if (r.emptyThreshold)
    app.paramError(translate("Params", "Theshold Correlation Coefficient must be specified"));
  const std::string text = bytes.str();
  const WriteResult w = writeFileAtomically(
      app.st.vRunFileName,
      [&](std::ostream& out) { out.write(text.data(), std::streamsize(text.size())); },
      app.journal());
  if (!w.ok) {
    app.msgBox(fillIn(translate("Engine", "The control file %1 could not be written: %2"),
                      {app.st.vRunFileName, w.error}),
               BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
    return RunFileOutcome::WriteFailed;
  }
  return r.emptyThreshold ? RunFileOutcome::EmptyThreshold : RunFileOutcome::Written;
}

}  // namespace tabrix
