// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/EngineProgressDialog.h"

#include <QTimer>
#include <utility>

namespace tabrix {

namespace {

// A run that is over this soon shows no window at all.
constexpr int kShowAfterMs = 400;

}  // namespace

EngineProgressDialog::EngineProgressDialog(std::function<void()> cancel, QWidget* parent)
    : QProgressDialog(parent), cancel_(std::move(cancel)) {
  // The cancel callback doubles as the "still running" flag: once Cancel or finish() clears it,
  // the delayed show, setStage and a second cancel all do nothing.
  setWindowTitle(QStringLiteral("Tabrix"));
  setLabelText(tr("The statistics engine is starting."));
  setCancelButtonText(tr("Cancel"));
  setRange(0, 100);
  setValue(0);
  setAutoClose(false);
  setAutoReset(false);
  setWindowModality(Qt::NonModal);
  // The dialog's own timer would show it only on a value change; a silent engine shows it too.
  setMinimumDuration(24 * 3600 * 1000);
  // After 400 ms the window appears, but only if neither Cancel nor finish() has cleared the
  // callback by then. The timer is tied to this dialog, so it never fires after the dialog is
  // deleted.
  QTimer::singleShot(kShowAfterMs, this, [this] {
    if (cancel_) show();
  });
  connect(this, &QProgressDialog::canceled, this, [this] {
    setLabelText(tr("Stopping the statistics engine..."));
    // Removing the button stops a second press while the engine stops.
    setCancelButton(nullptr);
    // The callback is taken out before it is called. A later canceled signal (closing the window
    // after pressing Cancel) then finds it empty and calls nothing.
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  });
}

// What the engine is doing at each of its stages, as a whole sentence each.
static QString stageDoing(const std::string& stage) {
  static const std::pair<const char*, const char*> kDoing[] = {
      {"reading", QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                                    "The statistics engine is reading the ratings.")},
      {"ratings", QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                                    "The statistics engine is matching the ratings to the scale.")},
      {"removals", QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                                     "The statistics engine is applying the removal rules.")},
      {"measures",
       QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                         "The statistics engine is describing the observers and the stimuli.")},
      {"reliability",
       QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                         "The statistics engine is estimating the variance components over every "
                         "rating.")},
      {"correlations", QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                                         "The statistics engine is correlating the observers.")},
      {"components",
       QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                         "The statistics engine is finding the principal components.")},
      {"report", QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                                   "The statistics engine is writing the report.")},
      {"saving", QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                                   "The statistics engine is writing the saved-output file.")},
      {"results",
       QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog",
                         "The statistics engine is writing the results file for the charts.")},
      {"done",
       QT_TRANSLATE_NOOP("tabrix::EngineProgressDialog", "The statistics engine is finishing.")},
  };
  // A stage word not in the table falls through to the general sentence below.
  for (const auto& [word, doing] : kDoing)
    if (stage == word) return EngineProgressDialog::tr(doing);
  return EngineProgressDialog::tr("The statistics engine is at work.");
}

void EngineProgressDialog::setStage(double fraction, const std::string& stage) {
  if (!cancel_) return;  // cancelled: the stopping text stays
  // The second line shows the raw stage word, e.g. "Stage: reliability".
  setLabelText(stageDoing(stage) + QLatin1Char('\n') +
               tr("Stage: %1").arg(QString::fromLocal8Bit(stage.c_str())));
  // The fraction is rounded to the nearest whole percent of the 0..100 range: 0.427 gives 42.7 +
  // 0.5 = 43.2, which becomes 43.
  setValue(static_cast<int>(fraction * 100 + 0.5));
}

void EngineProgressDialog::finish() {
  // Clearing the callback first keeps a pending show timer from reopening the window.
  cancel_ = nullptr;
  disconnect(this, &QProgressDialog::canceled, nullptr, nullptr);
  hide();
  // Deletion waits for the event loop, so a caller still inside this dialog's signals can return
  // safely.
  deleteLater();
}

}  // namespace tabrix
