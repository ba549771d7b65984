// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that shows the engine's run: its stage and how far it is, with a Cancel
// button. Modeless, so the main window stays usable while the engine works.
#include <QProgressDialog>
#include <functional>
#include <string>

namespace tabrix {

class EngineProgressDialog : public QProgressDialog {
  Q_OBJECT

 public:
  // cancel: called once when the user presses Cancel or closes the window.
  EngineProgressDialog(std::function<void()> cancel, QWidget* parent);
  void setStage(double fraction, const std::string& stage);
  // Closed by the run's end: no cancel follows.
  void finish();

 private:
  std::function<void()> cancel_;
};

}  // namespace tabrix
