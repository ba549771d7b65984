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
  setWindowTitle(QStringLiteral("Tabrix"));
  setLabelText(QStringLiteral("The statistics engine is starting."));
  setCancelButtonText(QStringLiteral("Cancel"));
  setRange(0, 100);
  setValue(0);
  setAutoClose(false);
  setAutoReset(false);
  setWindowModality(Qt::NonModal);
  // The dialog's own timer would show it only on a value change; a silent engine shows it too.
  setMinimumDuration(24 * 3600 * 1000);
  QTimer::singleShot(kShowAfterMs, this, [this] {
    if (cancel_) show();
  });
  connect(this, &QProgressDialog::canceled, this, [this] {
    setLabelText(QStringLiteral("Stopping the statistics engine..."));
    setCancelButton(nullptr);
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  });
}

// What the engine is doing at each of its stages, in words.
static QString stageDoing(const std::string& stage) {
  static const std::pair<const char*, const char*> kDoing[] = {
      {"reading", "reading the ratings"},
      {"ratings", "matching the ratings to the scale"},
      {"removals", "applying the removal rules"},
      {"measures", "describing the observers and the stimuli"},
      {"correlations", "correlating the observers"},
      {"components", "finding the principal components"},
      {"report", "writing the report"},
      {"saving", "writing the saved-output file"},
      {"results", "writing the results file for the charts"},
      {"done", "finishing"},
  };
  for (const auto& [word, doing] : kDoing)
    if (stage == word) return QString::fromLatin1(doing);
  return QStringLiteral("at work");
}

void EngineProgressDialog::setStage(double fraction, const std::string& stage) {
  if (!cancel_) return;  // cancelled: the stopping text stays
  setLabelText(QStringLiteral("The statistics engine is %1.\nStage: %2")
                   .arg(stageDoing(stage), QString::fromLocal8Bit(stage.c_str())));
  setValue(static_cast<int>(fraction * 100 + 0.5));
}

void EngineProgressDialog::finish() {
  cancel_ = nullptr;
  disconnect(this, &QProgressDialog::canceled, nullptr, nullptr);
  hide();
  deleteLater();
}

}  // namespace tabrix
