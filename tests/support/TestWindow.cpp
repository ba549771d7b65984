#include "support/TestWindow.h"

#include <QDialog>

namespace tabrix::test {

int QueuedAnswers::box(const std::string& text, int style, const std::string& title) {
  shownBoxes.push_back({text, title, style});
  if (!boxAnswers.empty()) {
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  switch (style & 0x0F) {
    case 1:
    case 3:
    case 5:
      return 2;  // Cancel
    case 4:
      return 7;  // No
    default:
      return 1;  // OK
  }
}

std::optional<std::string> QueuedAnswers::file(const FileDialogRequest& request, bool saving) {
  fileRequests.push_back(request);
  auto& queue = saving ? saveAnswers : openAnswers;
  if (queue.empty()) return std::nullopt;
  auto answer = queue.front();
  queue.pop_front();
  return answer;
}

TestWindow::TestWindow() {
  qtHost().answerWith(&answers_);
}

void TestWindow::runModal(QDialog& dialog) {
  if (modalHook) modalHook(dialog);
}

}  // namespace tabrix::test
