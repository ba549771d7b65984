#pragma once
// The command line of the window program:
//   tabrix [--missing TEXT] [FILE]
// FILE is a data file, opened at start as the Open button opens it (with TEXT as the
// missing-value text), or a parameter file (.tbx), read after its data file.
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
};

// Describes the arguments, --help and --version to the parser.
void describeStartOptions(QCommandLineParser& parser);
// Reads the arguments (the program's name first). --help and --version are left to the
// parser (isSet); a wrong command line gives its error.
StartOptions readStartOptions(QCommandLineParser& parser, const QStringList& arguments);
// Opens what the command line named, once the window is on screen.
void openAtStart(MainWindow& window, const StartOptions& options);

}  // namespace tabrix
