#include "gui/StartOptions.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include "gui/MainWindow.h"
#include "platform/QtText.h"
#include "wizard/FileOpener.h"

namespace tabrix {

void describeStartOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Tabrix reads a ratings file, collects the analysis parameters and runs the engine."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(
      QCommandLineOption(QStringList{QStringLiteral("m"), QStringLiteral("missing")},
                         QStringLiteral("The text that marks a missing rating in the data file."),
                         QStringLiteral("TEXT")));
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("A data file (.txt, .csv) to open, or a parameter file (.tbx) to read "
                     "after the data file of the same name beside it."),
      QStringLiteral("[FILE]"));
}

StartOptions readStartOptions(QCommandLineParser& parser, const QStringList& arguments) {
  StartOptions options;
  if (!parser.parse(arguments)) {
    options.error = parser.errorText();
    return options;
  }
  if (parser.isSet(QStringLiteral("missing"))) {
    options.missingValue = parser.value(QStringLiteral("missing"));
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    options.error = QStringLiteral("Give one file at most.");
  } else if (files.size() == 1) {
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
      QTimer::singleShot(0, &window, [&window, missing = *options.missingValue] {
        window.opener().useMissingValue(bytes(missing));
      });
    }
    return;
  }
  QTimer::singleShot(0, &window,
                     [&window, options] { window.openFile(options.file, options.missingValue); });
}

}  // namespace tabrix
