// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the main window through a walk and takes pictures of it, for the README and for
// looking at the window without a person at it:
//
//   tabrix_shots [--dialog PNG] [--splash PNG] STEP...
//
// Each STEP is one of
//   missing=TEXT  open=PATH (the Open button)  file=PATH (as named on tabrix's command line)
//   forward  back  help  example  click=FIELD  show=FIELD  hide=FIELD  answer=N (the next box)
//   resize=WxH (pixels)  shot=PNG (the main window)  screen=PNG (the whole screen)
//   set=FIELD=TEXT (a field's text replaced)
//   wait=MS (the event loop runs that long: an engine run goes on)  cancel (the progress
//   window's Cancel)  boxes (the boxes shown so far, on standard error)
// The steps run once the window is shown; then the program ends. A modal dialog met on the
// way is shown for a moment, pictured into the --dialog file and closed by OK. --splash
// pictures the start-up window first.
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "gui/Dialogs.h"
#include "platform/QtText.h"
#include "platform/QtTranslation.h"
#include "root/MainLogic.h"
#include "support/TestWindow.h"
#include "wizard/Wizard.h"

using namespace tabrix;

namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void runStep(test::TestWindow& w, const QString& step) {
  const QString name = step.section('=', 0, 0).trimmed();
  const QString value = step.section('=', 1);
  MainLogic& app = w.logic();
  // A step naming a field the main window does not have is skipped.
  if ((name == "click" || name == "show" || name == "hide") && !app.frmMain.has(bytes(value))) {
    std::fprintf(stderr, "tabrix_shots: no field %s\n", qPrintable(value));
    return;
  }
  if (name == "missing") {
    app.frmMain["missingValue"].type(bytes(value));
  } else if (name == "open") {
    w.answers().openAnswers.push_back(bytes(value));
    app.frmMain["btnOpenData"].click();
  } else if (name == "file") {
    w.openFile(value);
  } else if (name == "forward" || name == "back" || name == "help") {
    toolbarClick(app, name == "forward" ? ToolbarButton::Forward
                      : name == "back"  ? ToolbarButton::Back
                                        : ToolbarButton::Help);
  } else if (name == "set") {
    const std::string field = bytes(value.section('=', 0, 0));
    if (app.frmMain.has(field)) {
      app.frmMain[field].setText(bytes(value.section('=', 1)));
    } else {
      std::fprintf(stderr, "tabrix_shots: no field %s\n", field.c_str());
    }
  } else if (name == "example") {
    app.frmMain["btnSample"].click();
  } else if (name == "click") {
    app.frmMain[bytes(value)].click();
  } else if (name == "show" || name == "hide") {
    app.frmMain[bytes(value)].setVisible(name == "show");
  } else if (name == "answer") {
    w.answers().boxAnswers.push_back(static_cast<Answer>(value.toInt()));
  } else if (name == "resize") {
    w.resize(value.section('x', 0, 0).toInt(), value.section('x', 1).toInt());
  } else if (name == "shot") {
    settle();
    w.grab().save(value);
  } else if (name == "wait") {
    QEventLoop loop;
    QTimer::singleShot(value.toInt(), &loop, &QEventLoop::quit);
    loop.exec();
  } else if (name == "cancel") {
    if (EngineProgressDialog* d = w.progressDialog()) {
      if (auto* button = d->findChild<QPushButton*>()) button->click();
    } else {
      std::fprintf(stderr, "tabrix_shots: no progress window\n");
    }
  } else if (name == "boxes") {
    for (const auto& b : w.answers().shownBoxes) std::fprintf(stderr, "box: %s\n", b.text.c_str());
  } else if (name == "screen") {
    settle();
    if (QScreen* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(value);
  } else {
    std::fprintf(stderr, "tabrix_shots: unknown step %s\n", qPrintable(step));
  }
  settle();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabrix"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The system's language, as the program itself takes it (LANGUAGE=de for the German window).
  installTranslations(QLocale::system(), translationsFolder());
  QStringList steps = QApplication::arguments().mid(1);
  QString dialogShot, splashShot;
  while (steps.size() >= 2 && (steps[0] == "--dialog" || steps[0] == "--splash")) {
    (steps[0] == "--dialog" ? dialogShot : splashShot) = steps[1];
    steps = steps.mid(2);
  }
  if (!splashShot.isEmpty()) {
    SplashWindow splash;
    splash.show();
    settle();
    splash.grab().save(splashShot);
  }
  test::TestWindow window;
  window.modalHook = [dialogShot](QDialog& d) {
    d.show();
    settle();
    if (!dialogShot.isEmpty()) d.grab().save(dialogShot);
    d.accept();
  };
  window.show();
  QTimer::singleShot(300, &window, [&window, steps] {
    for (const QString& step : steps) runStep(window, step);
    QApplication::quit();
  });
  return QApplication::exec();
}
