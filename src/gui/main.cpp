// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QIcon>
#include <QThread>
#include <cstdio>

#include "gui/Dialogs.h"
#include "gui/MainWindow.h"
#include "gui/StartOptions.h"
#include "platform/QtTranslation.h"
#include "tabrix_version.h"

int main(int argc, char** argv) {
  // The command line first, before the application object needs a display: --help,
  // --version and a wrong command line work anywhere.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  QCommandLineParser parser;
  tabrix::describeStartOptions(parser);
  const tabrix::StartOptions options = tabrix::readStartOptions(parser, arguments);
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "tabrix: %s\nTry 'tabrix --help'.\n", qPrintable(options.error));
    return 2;
  }
  if (options.help) {
    std::fputs(tabrix::kStartHelp, stdout);
    return 0;
  }
  if (options.version) {
    std::fputs("tabrix (Tabrix) " TABRIX_VERSION "\n" TABRIX_VERSION_NOTICE, stdout);
    return 0;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabrix"));
  QApplication::setApplicationVersion(QStringLiteral(TABRIX_VERSION));
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The desktop matches the window to its menu entry (and so to its icon) by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tabrix.Tabrix"));
  QApplication::setWindowIcon(tabrix::applicationIcon());
  // The window speaks the system's language where there is a translation; the command
  // line above stays in English, as scripts read it.
  tabrix::installTranslations(QLocale::system(), tabrix::translationsFolder());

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
