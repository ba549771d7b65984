// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestWindow.h"

#include <QDialog>

namespace tabrix::test {

Answer QueuedAnswers::box(const std::string& text, BoxStyle style, const std::string& title) {
  // Every box is recorded, whether or not an answer was queued, so tests can check text, title and
  // style afterwards.
  shownBoxes.push_back({text, title, boxCode(style)});
  if (!boxAnswers.empty()) {
    const Answer answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  // With nothing queued the box takes its least committing choice: Cancel where offered, else No
  // for Yes/No, else OK.
  switch (boxButtons(style)) {
    case BoxStyle::OkCancel:
    case BoxStyle::YesNoCancel:
    case BoxStyle::RetryCancel:
      return Answer::Cancel;
    case BoxStyle::YesNo:
      return Answer::No;
    default:
      return Answer::Ok;
  }
}

std::optional<std::string> QueuedAnswers::file(const FileDialogRequest& request, bool saving) {
  fileRequests.push_back(request);
  // Open and save dialogs draw from separate queues; a queued nullopt also answers Cancel.
  auto& queue = saving ? saveAnswers : openAnswers;
  if (queue.empty()) return std::nullopt;
  auto answer = queue.front();
  queue.pop_front();
  return answer;
}

TestWindow::TestWindow() {
  // From here on the host takes its box and dialog answers from answers_ instead of asking anyone.
  qtHost().answerWith(&answers_);
}

void TestWindow::runModal(QDialog& dialog) {
  if (modalHook) modalHook(dialog);
}

}  // namespace tabrix::test
