// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/StartOptions.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include "gui/MainWindow.h"
#include "platform/QtText.h"
#include "wizard/FileOpener.h"

namespace tabrix {

// The options listed here match those describeStartOptions gives the parser, so a change to one
// needs the same change to the other.
const char* const kStartHelp =
    "Usage: tabrix [--missing TEXT] [FILE]\n"
    "Tabrix reads a ratings file, collects the analysis parameters and runs the engine.\n"
    "\n"
    "FILE is a data file (.txt, .csv, .xlsx, .ods) to open, or a parameter file (.tbx) to\n"
    "read after the data file of the same name beside it.\n"
    "\n"
    "Options:\n"
    "  -m, --missing TEXT  the text that marks a missing rating in the data file\n"
    "  -h, --help          print this help and exit\n"
    "  -v, --version       print the version and exit\n";

void describeStartOptions(QCommandLineParser& parser) {
  // Help and version are plain options, so readStartOptions can test them with isSet("help") and
  // isSet("version") and decide itself what to print.
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Print this help and exit.")));
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Print the version and exit.")));
  // The value name TEXT makes this option take a value, given as "-m X" or "--missing X"; without
  // one, parse fails and its error text becomes options.error.
  parser.addOption(
      QCommandLineOption(QStringList{QStringLiteral("m"), QStringLiteral("missing")},
                         QStringLiteral("The text that marks a missing rating in the data file."),
                         QStringLiteral("TEXT")));
  // The parser takes any number of positional arguments; readStartOptions refuses more than one.
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("A data file or a parameter file."),
                               QStringLiteral("[FILE]"));
}

namespace {

// The application object takes these options of Qt's, with their values, out of the
// command line (a session manager restarts a program with -session ID, for one).
QStringList withoutQtOptions(const QStringList& arguments) {
  // Each of these names takes the next argument as its value, so both are dropped: "tabrix -style
  // Fusion data.csv" leaves "tabrix data.csv".
  static const QStringList withValue{
      "platform",        "platformpluginpath", "platformtheme", "plugin",
      "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
      "display",         "geometry",           "style",         "stylesheet"};
  static const QStringList alone{"reverse", "widgetcount", "nograb", "dograb", "sync"};
  QStringList kept;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    // The first argument is the program's name and is always kept; only single-dash forms are
    // compared with the lists.
    if (i > 0 && a.startsWith('-') && !a.startsWith(QStringLiteral("--"))) {
      const QString name = a.mid(1);
      if (withValue.contains(name)) {
        // Skips the value as well; when the option is the last argument, i passes the end and the
        // loop stops.
        ++i;
        continue;
      }
      if (alone.contains(name)) continue;
    }
    kept.append(a);
  }
  return kept;
}

}  // namespace

StartOptions readStartOptions(QCommandLineParser& parser, const QStringList& arguments) {
  StartOptions options;
  if (!parser.parse(withoutQtOptions(arguments))) {
    options.error = parser.errorText();
    return options;
  }
  options.help = parser.isSet(QStringLiteral("help"));
  options.version = parser.isSet(QStringLiteral("version"));
  // With help or version set, the rest of the command line is not checked, not even a second file.
  if (options.help || options.version) return options;
  if (parser.isSet(QStringLiteral("missing"))) {
    options.missingValue = parser.value(QStringLiteral("missing"));
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    options.error = QStringLiteral("Give one file at most.");
  } else if (files.size() == 1) {
    // An empty argument stays empty instead of being made absolute, so the check below reports it.
    options.file =
        files.first().isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
    if (options.file.isEmpty()) options.error = QStringLiteral("The file name is empty.");
  }
  return options;
}

void openAtStart(MainWindow& window, const StartOptions& options) {
  if (options.file.isEmpty()) {
    // A missing value alone is typed into its box, as the user would before Open.
    if (options.missingValue) {
      // The lambda runs from the event loop, after this function has returned, so the missing text
      // is copied into it rather than read through the reference.
      QTimer::singleShot(0, &window, [&window, missing = *options.missingValue] {
        window.opener().useMissingValue(bytes(missing));
      });
    }
    return;
  }
  // The options are copied into the lambda for the same reason: the caller's object may be gone
  // when the timer fires.
  QTimer::singleShot(0, &window,
                     [&window, options] { window.openFile(options.file, options.missingValue); });
}

}  // namespace tabrix
