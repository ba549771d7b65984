// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineProgress.h"

#include <charconv>
#include <cmath>

namespace tabrix {

namespace {

// The trailing blank is part of the prefix: "progress" alone or "progressive" is not a progress
// line.
constexpr std::string_view kPrefix = "progress ";
// What is kept of the error text: enough for the box's last lines, however much the
// engine writes.
constexpr std::size_t kKeptErrorBytes = 64 * 1024;

// Strips a carriage return left by CR LF output, and trailing blanks or tabs.
std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

bool isProgressLine(std::string_view line) {
  return line.substr(0, kPrefix.size()) == kPrefix;
}

std::optional<EngineProgress> parseProgressLine(std::string_view line) {
  if (!isProgressLine(line)) return std::nullopt;
  // "progress 0.5 reading" gives 0.5 and stage reading; "progress 1.5 x" gives 1 and "progress
  // -0.2 x" gives 0.
  std::string_view rest = trimEnd(line.substr(kPrefix.size()));
  const std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view number = rest.substr(0, blank);
  const std::string_view stage = rest.substr(blank + 1);
  // A second blank makes the stage more than one word, and the line is refused.
  if (stage.empty() || stage.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  double fraction = 0;
  // Fixed format only: in 1e-1 parsing stops at the e and the end check fails.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), fraction,
                                         std::chars_format::fixed);
  if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(fraction)) {
    return std::nullopt;
  }
  EngineProgress progress;
  progress.fraction = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
  progress.stage = std::string(stage);
  return progress;
}

std::optional<EngineFault> parseErrorLine(std::string_view line) {
  constexpr std::string_view kError = "error ";
  if (line.substr(0, kError.size()) != kError) return std::nullopt;
  std::string_view rest = trimEnd(line.substr(kError.size()));
  const std::size_t afterLine = rest.find(' ');
  if (afterLine == std::string_view::npos) return std::nullopt;
  EngineFault fault;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + afterLine, fault.line);
  if (ec != std::errc() || end != rest.data() + afterLine || fault.line < 0) return std::nullopt;
  rest.remove_prefix(afterLine + 1);
  const std::size_t afterField = rest.find(' ');
  fault.field = std::string(rest.substr(0, afterField));
  if (fault.field.empty()) return std::nullopt;
  // With nothing after the field, as in "error 0 disk", text stays empty.
  if (afterField != std::string_view::npos) fault.text = std::string(rest.substr(afterField + 1));
  return fault;
}

EngineErrorOutput::EngineErrorOutput(std::string_view all) {
  // Each piece between newlines is added, an empty one too; a trailing newline adds no empty last
  // line.
  while (!all.empty()) {
    const std::size_t end = all.find('\n');
    add(all.substr(0, end));
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
}

std::optional<EngineProgress> EngineErrorOutput::add(std::string_view line) {
  // A malformed progress line yields nothing and is not kept as error text.
  if (isProgressLine(line)) return parseProgressLine(line);
  if (std::optional<EngineFault> fault = parseErrorLine(line)) {
    // Only the first 64 fields are kept for named, while fault_ takes every later one.
    if (fields_.size() < 64) fields_.push_back(fault->field);
    fault_ = std::move(fault);
    return std::nullopt;
  }
  text_.append(line);
  text_ += '\n';
  // Past 128 KiB the text is cut to its last 64 KiB, so cuts come once per 64 KiB of lines; a cut
  // may start mid-line.
  if (text_.size() > 2 * kKeptErrorBytes) text_.erase(0, text_.size() - kKeptErrorBytes);
  return std::nullopt;
}

bool EngineErrorOutput::named(std::string_view field) const {
  for (const std::string& f : fields_)
    if (f == field) return true;
  return false;
}

}  // namespace tabrix
