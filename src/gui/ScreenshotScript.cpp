/*
 * Runs a scripted session when TABRIX_SCREENSHOT_STEPS or TABRIX_SCREENSHOT is set. After 300 ms,
 * each step of the ";"-separated list, "name=value", drives the main window's logic: it types,
 * clicks, shows or hides fields, queues answers, resizes the window and saves pictures. Modal
 * dialogs are shown, pictured when TABRIX_SCREENSHOT_DIALOG is set, and accepted. When
 * TABRIX_SCREENSHOT is set, the window is pictured last and the application quits.
 */
#include "gui/ScreenshotScript.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "app/MainLogic.h"
#include "gui/MainWindow.h"
#include "platform/QtText.h"
#include "wizard/Wizard.h"

namespace tabrix {

namespace {

// Runs pending events five times, so that layout and painting catch up before the next step or
// picture.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void runStep(MainWindow& w, const QString& step) {
  // The value is everything after the first "=", so a value may itself hold "=".
  const QString name = step.section('=', 0, 0).trimmed();
  const QString value = step.section('=', 1);
  MainLogic& app = w.logic();
  // A step naming a field the main window does not have is skipped.
  if ((name == "click" || name == "show" || name == "hide") && !app.frmMain.has(bytes(value))) {
    return;
  }
  if (name == "missing") {
    app.f("missingValue").type(bytes(value));
  } else if (name == "open") {
    // The path is queued before the click, so it is already waiting when the click is handled.
    w.qtHost().openAnswers.push_back(bytes(value));
    app.f("btnOpenData").click();
  } else if (name == "forward" || name == "back" || name == "help") {
    const std::string key = name == "forward" ? "Forward" : name == "back" ? "Back" : "Help";
    ToolbarClick(app, key);
  } else if (name == "example") {
    app.f("btnSample").click();
  } else if (name == "click") {
    app.f(bytes(value)).click();
  } else if (name == "show" || name == "hide") {
    app.f(bytes(value)).setVisible(name == "show");
  } else if (name == "answer") {
    w.qtHost().boxAnswers.push_back(value.toInt());
  } else if (name == "resize") {
    // The value is given as WIDTHxHEIGHT, for example resize=800x600.
    w.resize(value.section('x', 0, 0).toInt(), value.section('x', 1).toInt());
  } else if (name == "shot") {
    settle();
    w.grab().save(value);
  } else if (name == "screen") {
    settle();
    if (QScreen* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(value);
  }
  settle();
}

}  // namespace

void runScreenshotScript(MainWindow& window) {
  const QString steps = qEnvironmentVariable("TABRIX_SCREENSHOT_STEPS");
  const QString last = qEnvironmentVariable("TABRIX_SCREENSHOT");
  if (steps.isEmpty() && last.isEmpty()) return;
  // Modal dialogs of a script are shown for a moment, pictured, and closed.
  window.modalHook = [](QDialog& d) {
    d.show();
    settle();
    const QString shot = qEnvironmentVariable("TABRIX_SCREENSHOT_DIALOG");
    if (!shot.isEmpty()) d.grab().save(shot);
    d.accept();
  };
  // The window is the timer's context, so the script does not run once the window has been
  // destroyed.
  QTimer::singleShot(300, &window, [&window, steps, last] {
    for (const QString& step : steps.split(';', Qt::SkipEmptyParts)) runStep(window, step);
    if (!last.isEmpty()) {
      settle();
      window.grab().save(last);
      QApplication::quit();
    }
  });
}

}  // namespace tabrix
