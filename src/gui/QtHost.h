#pragma once
// The desktop ports of the Qt window: message boxes, file dialogs, printing and the
// clipboard. Each modal step can be answered ahead (tests, screenshots), so nothing has
// to block on a dialog that no one will close.
#include <QPrinter>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Host.h"

class QWidget;

namespace tabrix {

class QtHost : public MessageBoxes, public FileDialogs, public Printing, public Clipboard {
 public:
  QtHost();

  // The window boxes and dialogs belong to.
  void setParentWidget(QWidget* w) { parent_ = w; }

  int show(const std::string& text, int style, const std::string& title,
           const std::string& helpFile, int context) override;
  std::optional<std::string> open(const FileDialogRequest& request) override;
  std::optional<std::string> save(const FileDialogRequest& request) override;
  bool printSetup() override;
  std::optional<PrintRange> printDialog(bool hasSelection) override;
  bool printText(const std::string& text) override;
  void clear() override;
  void setText(const std::string& text) override;

  // Answers given ahead: a queued answer is taken instead of showing the dialog.
  struct ShownBox {
    std::string text, title;
    int style = 0;
  };
  std::deque<int> boxAnswers;
  std::vector<ShownBox> shownBoxes;
  std::deque<std::optional<std::string>> openAnswers, saveAnswers;
  std::deque<bool> printSetupAnswers;
  std::deque<std::optional<PrintRange>> printDialogAnswers;

  // Printing goes to this PDF file instead of a printer (also taken from the environment
  // variable TABRIX_PRINT_PDF at start).
  void setPrintToPdf(const QString& path) { pdfPath_ = path; }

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
  QString pdfPath_;
};

}  // namespace tabrix
