#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "gui/Dialogs.h"
#include "gui/MainWindow.h"
#include "gui/ScreenshotScript.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabrix"));
  QApplication::setStyle(QStringLiteral("Fusion"));

  // The splash stays two seconds with the event loop running, so it stays painted.
  {
    tabrix::SplashWindow splash;
    splash.show();
    QApplication::processEvents();
    const QString splashShot = qEnvironmentVariable("TABRIX_SPLASH_SHOT");
    if (!splashShot.isEmpty()) splash.grab().save(splashShot);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(20);
    }
    tabrix::MainWindow window;
    splash.close();
    window.show();
    tabrix::runScreenshotScript(window);
    return app.exec();
  }
}
