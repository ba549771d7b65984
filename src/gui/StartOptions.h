// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the window program:
//   tabrix [--missing TEXT] [FILE]
// FILE is a data file, opened at start as the Open button opens it (with TEXT as the
// missing-value text), or a parameter file (.tbx), read after its data file. The command
// line is read before the application object exists, so --help, --version and a wrong
// command line need no display.
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace tabrix {

class MainWindow;

struct StartOptions {
  std::optional<QString> missingValue;
  QString file;   // absolute; empty when none was given
  QString error;  // what is wrong with the command line; empty when it is right
  bool help = false;
  bool version = false;
};

// What --help prints.
extern const char* const kStartHelp;

// Describes the arguments, --help and --version to the parser.
void describeStartOptions(QCommandLineParser& parser);
// Reads the arguments (the program's name first). Qt's own options (-platform NAME,
// -style NAME, -session ID...) are left for the application object.
StartOptions readStartOptions(QCommandLineParser& parser, const QStringList& arguments);
// Opens what the command line named, once the window is on screen.
void openAtStart(MainWindow& window, const StartOptions& options);

}  // namespace tabrix
