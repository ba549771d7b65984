#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QIcon>
#include <QThread>
#include <cstdio>

#include "gui/Dialogs.h"
#include "gui/MainWindow.h"
#include "gui/StartOptions.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabrix"));
  QApplication::setApplicationVersion(QStringLiteral(TABRIX_VERSION));
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The desktop matches the window to its menu entry (and so to its icon) by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tabrix.Tabrix"));
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/tabrix-48.png"));
  icon.addFile(QStringLiteral(":/icons/tabrix-256.png"));
  QApplication::setWindowIcon(icon);

  QCommandLineParser parser;
  tabrix::describeStartOptions(parser);
  const tabrix::StartOptions options = tabrix::readStartOptions(parser, QApplication::arguments());
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "tabrix: %s\n\n%s", qPrintable(options.error),
                 qPrintable(parser.helpText()));
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();

  // The splash stays two seconds with the event loop running, so it stays painted.
  {
    tabrix::SplashWindow splash;
    splash.show();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(20);
    }
    tabrix::MainWindow window;
    splash.close();
    window.show();
    tabrix::openAtStart(window, options);
    return app.exec();
  }
}
