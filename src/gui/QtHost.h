// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop ports of the Qt window: message boxes, file dialogs, printing and the
// clipboard.
#include <QPrinter>
#include <QString>
#include <optional>
#include <string>

#include "app/Host.h"

class QWidget;

namespace tabrix {

class QtHost : public MessageBoxes, public FileDialogs, public Printing, public Clipboard {
 public:
  // The window boxes and dialogs belong to.
  void setParentWidget(QWidget* w) { parent_ = w; }

  Answer show(const std::string& text, BoxStyle style, const std::string& title,
              const std::string& helpFile, int context) override;
  std::optional<std::string> open(const FileDialogRequest& request) override;
  std::optional<std::string> save(const FileDialogRequest& request) override;
  bool printSetup() override;
  std::optional<PrintRange> printDialog(bool hasSelection) override;
  bool printText(const std::string& text) override;
  void clear() override;
  void setText(const std::string& text) override;

  // Answers given ahead instead of the user's. While one is set, no box, file dialog or
  // printer dialog is shown: boxes and file dialogs take their answers from it, the printer
  // dialogs are accepted (the selection offered is printed), and printing goes to its PDF
  // file. The Qt tests and the screenshot driver set one; the program never does.
  class Answers {
   public:
    virtual ~Answers() = default;
    // A box's answer.
    virtual Answer box(const std::string& text, BoxStyle style, const std::string& title) = 0;
    // A file dialog's path, or nothing for Cancel.
    virtual std::optional<std::string> file(const FileDialogRequest& request, bool saving) = 0;
    // The PDF file printing writes (empty: the printer chosen last).
    virtual QString printFile() = 0;
  };
  void answerWith(Answers* answers) { answers_ = answers; }

  // The Qt filter form of "Desc(*.txt)|*.txt|Desc2|*.csv".
  static QStringList nameFilters(const std::string& filter);
  // Plain text lines for the printer: CR LF, CR and LF each end a line, and a CR right
  // after an LF only returns the carriage.
  static QString printableText(const std::string& text);
  // Message texts may break lines with CR; Qt wants LF.
  static QString boxText(const std::string& text);

 private:
  std::optional<std::string> fileDialog(const FileDialogRequest& request, bool saving);

  QWidget* parent_ = nullptr;
  QPrinter printer_;
  Answers* answers_ = nullptr;
};

}  // namespace tabrix
