#include "gui/TextWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "app/AtomicFile.h"
#include "app/Host.h"
#include "gui/MonoFont.h"
#include "gui/ReportView.h"
#include "platform/QtText.h"

namespace tabrix {

TextWindow* TextWindow::open(const QString& path, bool editable, Printing& printing,
                             QWidget* parent) {
  std::unique_ptr<TextWindow> window(new TextWindow(path, editable, printing, parent));
  if (editable) {
    std::string content;
    if (!readWholeFile(bytes(path), content)) return nullptr;
    window->crlf_ = content.find("\r\n") != std::string::npos;
    QString text = qs(content);
    text.replace("\r\n", "\n");
    window->editor_->setPlainText(text);
    window->editor_->document()->setModified(false);
  } else if (!window->report_->open(path, nullptr)) {
    return nullptr;
  }
  return window.release();
}

TextWindow::TextWindow(const QString& path, bool editable, Printing& printing, QWidget* parent)
    : QWidget(parent, Qt::Window), path_(path), editable_(editable), printing_(printing) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - Tabrix"));
  QWidget* view;
  if (editable) {
    editor_ = new QPlainTextEdit(this);
    editor_->setFont(monospaceFont());
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view = editor_;
  } else {
    report_ = new ReportView(this);
    view = report_;
  }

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
  layout->addWidget(view);
  layout->addLayout(buttons);
  view->setFocus();
  const QFontMetrics metrics(view->font());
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
  if (!editor_) return false;
  if (!writeTo(path_)) return false;
  editor_->document()->setModified(false);
  return true;
}

bool TextWindow::saveAs(const QString& path) {
  if (editor_) return writeTo(path);
  QString why;
  if (!report_->file().copyTo(path, &why)) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"),
                          tr("Could not write %1:\n%2").arg(path, why));
    return false;
  }
  return true;
}

void TextWindow::print() {
  QString text;
  if (editor_) {
    const QTextCursor cursor = editor_->textCursor();
    const auto range = printing_.printDialog(cursor.hasSelection());
    if (!range) return;
    text = *range == PrintRange::Selection ? cursor.selectedText().replace(QChar(0x2029), '\n')
                                           : editor_->toPlainText();
  } else {
    const auto range = printing_.printDialog(report_->hasSelection());
    if (!range) return;
    bool tooLarge = false;
    if (*range == PrintRange::Selection) {
      text = report_->selectedText(kMaxPrintBytes, &tooLarge);
    } else if (report_->file().size() > kMaxPrintBytes) {
      tooLarge = true;
    } else {
      const QByteArray all = report_->file().read(0, report_->file().size());
      if (!printing_.printText(
              std::string(all.constData(), static_cast<std::size_t>(all.size())))) {
        QMessageBox::warning(this, QStringLiteral("Tabrix"), tr("The text could not be printed."));
      }
      return;
    }
    if (tooLarge) {
      QMessageBox::information(
          this, QStringLiteral("Tabrix"),
          tr("That is more than %1 MB of report to print. Select the part to print.")
              .arg(kMaxPrintBytes >> 20));
      return;
    }
  }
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
