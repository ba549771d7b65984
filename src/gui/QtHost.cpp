// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/QtHost.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QTextDocument>

#include "gui/MonoFont.h"
#include "platform/QtText.h"

namespace tabrix {

// CR LF is folded first so it gives one LF and not two; only then are the lone CRs turned into
// LFs.
QString QtHost::boxText(const std::string& text) {
  QString s = qs(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

// The help file and context are not used. With answers set, the answer comes from them and no box
// is built; otherwise the icon and the buttons come from separate parts of the style, and a style
// with no matching icon shows none.
Answer QtHost::show(const std::string& text, BoxStyle style, const std::string& title,
                    const std::string&, int) {
  if (answers_) return answers_->box(text, style, title);
  QMessageBox box(parent_);
  box.setWindowTitle(title.empty() ? QStringLiteral("Tabrix") : qs(title));
  box.setText(boxText(text));
  switch (boxIcon(style)) {
    case BoxStyle::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case BoxStyle::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case BoxStyle::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case BoxStyle::Information:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // The order of the entries matters: the default button is picked by its index here, and the last
  // entry is the escape button.
  struct Button {
    QMessageBox::StandardButton button;
    Answer answer;
  };
  std::vector<Button> buttons;
  switch (boxButtons(style)) {
    case BoxStyle::OkCancel:
      buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
      break;
    case BoxStyle::AbortRetryIgnore:
      buttons = {{QMessageBox::Abort, Answer::Abort},
                 {QMessageBox::Retry, Answer::Retry},
                 {QMessageBox::Ignore, Answer::Ignore}};
      break;
    case BoxStyle::YesNoCancel:
      buttons = {{QMessageBox::Yes, Answer::Yes},
                 {QMessageBox::No, Answer::No},
                 {QMessageBox::Cancel, Answer::Cancel}};
      break;
    case BoxStyle::YesNo:
      buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
      break;
    case BoxStyle::RetryCancel:
      buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
      break;
    default:
      buttons = {{QMessageBox::Ok, Answer::Ok}};
      break;
  }
  QMessageBox::StandardButtons all;
  for (const Button& b : buttons) all |= b.button;
  box.setStandardButtons(all);
  // An index past the buttons falls back to the first one; for example a default index of 2 on
  // YesNo gives Yes.
  std::size_t defaultIndex = static_cast<std::size_t>(boxDefaultButton(style));
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  box.setDefaultButton(buttons[defaultIndex].button);
  // The last entry is the Cancel, No or Ignore answer of the style, or Ok when it stands alone.
  box.setEscapeButton(buttons.back().button);
  // exec returns the StandardButton value of the button pressed, which the loop maps back to an
  // Answer.
  const int pressed = box.exec();
  for (const Button& b : buttons) {
    if (b.button == pressed) return b.answer;
  }
  // Closed by Escape or the close control: the box's own "no" answer.
  return buttons.size() == 1 ? Answer::Ok : buttons.back().answer;
}

// The filter alternates descriptions and patterns, and a trailing description without patterns is
// dropped. For example "Data (*.txt)|*.txt;*.dat" gives "Data (*.txt *.dat)", because the old
// parentheses are cut and the patterns are written again between new ones.
QStringList QtHost::nameFilters(const std::string& filter) {
  QStringList parts = qs(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(';', ' ');
    // Qt reads the patterns from the parentheses of the name.
    const int paren = description.indexOf('(');
    if (paren >= 0) description = description.left(paren).trimmed();
    out << description + " (" + patterns + ")";
  }
  return out;
}

// Qt's own dialog is used rather than the native one. An open request whose file must exist
// accepts only existing files; every other request accepts any name.
std::optional<std::string> QtHost::fileDialog(const FileDialogRequest& request, bool saving) {
  QFileDialog dialog(parent_, qs(request.title), qs(request.startFolder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The program asks its own replace question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = nameFilters(request.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.fileName.empty()) dialog.selectFile(qs(request.fileName));
  // Cancel and an empty selection both give nothing; otherwise the first selected path is turned
  // into bytes.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return bytes(dialog.selectedFiles().first());
}

std::optional<std::string> QtHost::open(const FileDialogRequest& request) {
  if (answers_) return answers_->file(request, false);
  return fileDialog(request, false);
}

std::optional<std::string> QtHost::save(const FileDialogRequest& request) {
  if (answers_) return answers_->file(request, true);
  return fileDialog(request, true);
}

// The page setup edits the printer kept in printer_, so its choices carry over to the later print
// dialog and printing.
bool QtHost::printSetup() {
  if (answers_) return true;
  QPageSetupDialog dialog(&printer_, parent_);
  dialog.setWindowTitle(QCoreApplication::translate("QtHost", "Print Setup"));
  return dialog.exec() == QDialog::Accepted;
}

// Printing the selection is only offered when there is one, and it is then chosen ahead; with
// answers set, that same choice comes back without a dialog.
std::optional<PrintRange> QtHost::printDialog(bool hasSelection) {
  if (answers_) return hasSelection ? PrintRange::Selection : PrintRange::All;
  QPrintDialog dialog(&printer_, parent_);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
  if (hasSelection) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.printRange() == QAbstractPrintDialog::Selection ? PrintRange::Selection
                                                                : PrintRange::All;
}

// For example "a\r\nb\n\rc\rd" gives "a\nb\nc\nd": the CR before an LF and the CR after one are
// dropped, and the lone CR becomes an LF.
QString QtHost::printableText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      out += '\n';
    } else if (c == '\r') {
      const bool beforeLf = i + 1 < text.size() && text[i + 1] == '\n';
      const bool afterLf = i > 0 && text[i - 1] == '\n';
      if (!beforeLf && !afterLf) out += '\n';
    } else {
      out += c;
    }
  }
  return qs(out);
}

bool QtHost::printText(const std::string& text) {
  if (answers_ && !answers_->printFile().isEmpty()) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(answers_->printFile());
  }
  // An invalid printer prints nothing and reports failure.
  if (!printer_.isValid()) return false;
  QTextDocument document;
  // The fixed-width font keeps the report's columns lined up on paper.
  document.setDefaultFont(monospaceFont());
  document.setPlainText(printableText(text));
  document.print(&printer_);
  // Success is judged by the printer's state once the document has been sent.
  return printer_.printerState() != QPrinter::Error;
}

void QtHost::clear() {
  QGuiApplication::clipboard()->clear();
}

void QtHost::setText(const std::string& text) {
  QGuiApplication::clipboard()->setText(qs(text));
}

}  // namespace tabrix
