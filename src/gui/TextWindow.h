#pragma once
// Tabrix's own text window: the engine's report (read-only, with Print and Save As) or the
// control file (editable, with Save). Modeless; nobody waits for it.
#include <QString>
#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace tabrix {

class Printing;

class TextWindow : public QWidget {
  Q_OBJECT
 public:
  TextWindow(const QString& path, const std::string& bytes, bool editable, Printing& printing,
             QWidget* parent = nullptr);

  QPlainTextEdit* editor() const { return editor_; }
  // Writes the text back to the file it came from, whole or not at all; false (after a
  // box naming the path and the reason) when that failed.
  bool save();
  bool saveAs(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool writeTo(const QString& path);
  void print();

  QString path_;
  bool editable_;
  Printing& printing_;
  QPlainTextEdit* editor_;
  // The file's own line ends, kept when writing back.
  bool crlf_ = false;
};

}  // namespace tabrix
