// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the Qt tests and the screenshot driver use it: every box, file dialog
// and printer dialog is answered from queues set ahead (never shown, never waited on), and
// the modal dialogs (the missing value, About) are handed to modalHook instead of running.
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/MainWindow.h"
#include "gui/QtHost.h"

namespace tabrix::test {

class QueuedAnswers : public QtHost::Answers {
 public:
  struct ShownBox {
    std::string text, title;
    int style = 0;
  };
  // A box takes the next queued answer; with none queued, OK, No or Cancel as the box offers.
  std::deque<Answer> boxAnswers;
  std::vector<ShownBox> shownBoxes;
  // A file dialog takes the next queued path of its kind; with none queued, Cancel.
  std::deque<std::optional<std::string>> openAnswers, saveAnswers;
  std::vector<FileDialogRequest> fileRequests;
  // Printing writes this PDF file (empty: the printer chosen last).
  QString pdfFile;

  Answer box(const std::string& text, BoxStyle style, const std::string& title) override;
  std::optional<std::string> file(const FileDialogRequest& request, bool saving) override;
  QString printFile() override { return pdfFile; }
};

// The answers are made before the window and go after it, so they hold to the end.
struct QueuedAnswersHolder {
  QueuedAnswers answers_;
};

class TestWindow : private QueuedAnswersHolder, public MainWindow {
 public:
  TestWindow();
  QueuedAnswers& answers() { return answers_; }
  // Takes a modal dialog instead of running it; without one the dialog is closed unseen.
  std::function<void(QDialog&)> modalHook;

 protected:
  void runModal(QDialog& dialog) override;
};

}  // namespace tabrix::test
