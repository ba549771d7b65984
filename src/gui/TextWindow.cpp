#include "gui/TextWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AtomicFile.h"
#include "app/Host.h"
#include "gui/MonoFont.h"
#include "platform/QtText.h"

namespace tabrix {

TextWindow::TextWindow(const QString& path, const std::string& content, bool editable,
                       Printing& printing, QWidget* parent)
    : QWidget(parent, Qt::Window), path_(path), editable_(editable), printing_(printing) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - Tabrix"));
  crlf_ = content.find("\r\n") != std::string::npos;
  QString text = qs(content);
  text.replace("\r\n", "\n");
  editor_ = new QPlainTextEdit(this);
  editor_->setFont(monospaceFont());
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setPlainText(text);
  editor_->setReadOnly(!editable);
  editor_->document()->setModified(false);

  auto* buttons = new QHBoxLayout;
  if (editable) {
    auto* saveButton = new QPushButton(tr("&Save"), this);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(saveButton);
  } else {
    auto* printButton = new QPushButton(tr("&Print..."), this);
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    auto* saveAsButton = new QPushButton(tr("Save &As..."), this);
    connect(saveAsButton, &QPushButton::clicked, this, [this] {
      const QString target = QFileDialog::getSaveFileName(
          this, tr("Save As"), path_, tr("Text files (*.out *.txt);;All files (*)"), nullptr,
          QFileDialog::DontUseNativeDialog);
      if (!target.isEmpty()) saveAs(target);
    });
    buttons->addWidget(printButton);
    buttons->addWidget(saveAsButton);
  }
  buttons->addStretch();
  auto* closeButton = new QPushButton(tr("&Close"), this);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(closeButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(editor_);
  layout->addLayout(buttons);
  const QFontMetrics metrics(editor_->font());
  resize(metrics.horizontalAdvance(QString(92, 'x')), metrics.height() * 36);
}

bool TextWindow::writeTo(const QString& path) {
  QString text = editor_->toPlainText();
  if (crlf_) text.replace('\n', "\r\n");
  const std::string content = bytes(text);
  const WriteResult result =
      writeFileAtomically(bytes(path), [&content](std::ostream& out) { out << content; });
  if (!result.ok) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"),
                          tr("Could not write %1:\n%2").arg(path, qs(result.error)));
    return false;
  }
  return true;
}

bool TextWindow::save() {
  if (!writeTo(path_)) return false;
  editor_->document()->setModified(false);
  return true;
}

bool TextWindow::saveAs(const QString& path) {
  return writeTo(path);
}

void TextWindow::print() {
  const QTextCursor cursor = editor_->textCursor();
  const auto range = printing_.printDialog(cursor.hasSelection());
  if (!range) return;
  const QString text = *range == PrintRange::Selection
                           ? cursor.selectedText().replace(QChar(0x2029), '\n')
                           : editor_->toPlainText();
  if (!printing_.printText(bytes(text))) {
    QMessageBox::warning(this, QStringLiteral("Tabrix"), tr("The text could not be printed."));
  }
}

void TextWindow::closeEvent(QCloseEvent* event) {
  if (editable_ && editor_->document()->isModified()) {
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Tabrix"), tr("Save the changes to %1?").arg(path_),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

}  // namespace tabrix
