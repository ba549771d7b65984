// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/ConsoleHost.h"

#include <cstdio>

#include "app/AnalysisState.h"
#include "data/formats/Workbook.h"

namespace tabrix {

// The processes_ member is declared just before host_, so it is built before host_ takes a
// reference to it. Every other port of host_ is this console itself.
ConsoleHost::ConsoleHost(bool answerYes)
    : answerYes_(answerYes), host_{*this, *this, *this, *this, *this, processes_, *this} {}

std::string ConsoleHost::boxLine(const std::string& text, const std::string& title) {
  // An empty title falls back to "Tabrix". For example, text "a\nb" with title "" gives "Tabrix: a
  // b".
  std::string line = (title.empty() ? std::string("Tabrix") : title) + ": ";
  // Each CR and each LF becomes its own blank, so "\r\n" turns into two blanks.
  for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
  return line;
}

Answer ConsoleHost::show(const std::string& text, BoxStyle style, const std::string& title,
                         const std::string&, int) {
  std::string line = boxLine(text, title) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  const BoxStyle buttons = boxButtons(style);
  Answer answer = Answer::Ok;
  // Without --yes, a Yes/No/Cancel box is answered No, never Cancel. Any style whose buttons are
  // not a Yes/No or OK/Cancel set keeps Ok.
  if (buttons == BoxStyle::YesNo || buttons == BoxStyle::YesNoCancel) {
    answer = answerYes_ ? Answer::Yes : Answer::No;
  } else if (buttons == BoxStyle::OkCancel) {
    answer = answerYes_ ? Answer::Ok : Answer::Cancel;
  }
  return answer;
}

std::string ConsoleHost::stageLine(double fraction, const std::string& stage) {
  // This rounds to the nearest percent: 0.455 gives 45.5 + 0.5, which truncates to 46.
  const int percent = static_cast<int>(fraction * 100 + 0.5);
  return "Engine stage: " + stage + " (" + std::to_string(percent) + "%)\n";
}

void ConsoleHost::setProgress(double fraction, const std::string& stage) {
  // A line is printed only when the stage name changes. showProgress clears lastStage_, so each
  // new progress prints its first stage again.
  if (!showStages || stage == lastStage_) return;
  lastStage_ = stage;
  const std::string line = stageLine(fraction, stage);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::optional<std::string> ConsoleHost::open(const FileDialogRequest&) {
  // Paths are taken first in, first out. An empty queue cancels the dialog.
  if (openAnswers.empty()) return std::nullopt;
  std::string path = openAnswers.front();
  openAnswers.pop_front();
  return path;
}

std::optional<int> ConsoleHost::chooseItem(const std::string&, const std::string&,
                                           const std::vector<std::string>& items, int current) {
  // choiceAnswer wins over the starting item. A pick below zero or at or past the item count
  // cancels the choice.
  const int pick = choiceAnswer.value_or(current);
  if (pick < 0 || pick >= static_cast<int>(items.size())) return std::nullopt;
  return pick;
}

std::optional<std::string> ConsoleHost::save(const FileDialogRequest&) {
  // Every save dialog is cancelled.
  return std::nullopt;
}

std::string ConsoleHost::get(const std::string& app, const std::string& section,
                             const std::string& key, const std::string& defaultValue) {
  // Settings live only in this object's map, under the key "app/section/key", and are never stored
  // anywhere else.
  auto it = settings_.find(app + "/" + section + "/" + key);
  return it == settings_.end() ? defaultValue : it->second;
}

void ConsoleHost::save(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& value) {
  settings_[app + "/" + section + "/" + key] = value;
}

}  // namespace tabrix
