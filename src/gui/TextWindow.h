#pragma once
// Tabrix's own text window: the engine's report (read-only, with Print and Save As, read
// from the file in pieces whatever its size) or the control file (editable, with Save, held
// whole). Modeless; nobody waits for it.
#include <QString>
#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace tabrix {

class Printing;
class ReportView;

class TextWindow : public QWidget {
  Q_OBJECT
 public:
  // The window for a file, or nothing when the file cannot be read.
  static TextWindow* open(const QString& path, bool editable, Printing& printing,
                          QWidget* parent = nullptr);

  // The control file's editor (nothing in a report window).
  QPlainTextEdit* editor() const { return editor_; }
  // The report's view (nothing in a control-file window).
  ReportView* report() const { return report_; }
  // Writes the text back to the file it came from, whole or not at all; false (after a
  // box naming the path and the reason) when that failed.
  bool save();
  // The control file's text, or the report's bytes unchanged, to another file.
  bool saveAs(const QString& path);

  // Printing all of a report larger than this is refused (a selection is printed).
  static constexpr qint64 kMaxPrintBytes = 32LL << 20;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TextWindow(const QString& path, bool editable, Printing& printing, QWidget* parent);
  bool writeTo(const QString& path);
  void print();

  QString path_;
  bool editable_;
  Printing& printing_;
  QPlainTextEdit* editor_ = nullptr;
  ReportView* report_ = nullptr;
  // The file's own line ends, kept when writing back.
  bool crlf_ = false;
};

}  // namespace tabrix
