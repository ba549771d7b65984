// SPDX-License-Identifier: GPL-3.0-or-later
// scorva: reads the control file on standard input, writes the report on standard output.
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "displays/catalogue.hpp"
#include "engine.hpp"
#include "huge_pages.hpp"
#include "tabrix_version.h"

namespace {

constexpr const char* kHelp =
    "Usage: scorva [OPTION]... < CONTROLFILE\n"
    "Reads the control file on standard input and the engine data file it names, analyses\n"
    "the ratings and writes the report on standard output.\n"
    "\n"
    "Options:\n"
    "  --check                read and check the control file and the data file only\n"
    "  --components TEXT      the number of principal components to print, in place of the\n"
    "                         control file's (empty: none given)\n"
    "  --min-eigenvalue TEXT  the smallest eigenvalue of a kept component, in place of the\n"
    "                         control file's (empty: none given)\n"
    "  --json FILE            also write every figure of the run to FILE as JSON\n"
    "  --list-displays        list the displays (number, save or -, on or off by default,\n"
    "                         name; tab-separated, a display a line) and exit\n"
    "  --help                 print this help and exit\n"
    "  --version              print the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 the report, the saved-output file or the results file could not\n"
    "be written; 2 a fault in an argument, the control file or the data file.\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // The --help and --version options are scanned before parseArguments, so either one wins
  // wherever it stands, even beside an argument that parsing would refuse.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::cout << kHelp;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      // Adjacent string literals join at compile time, so both version macros must expand to
      // string literals.
      std::cout << "scorva (Tabrix) " TABRIX_VERSION "\n" TABRIX_VERSION_NOTICE;
      return 0;
    }
  }
  scorva::RunOptions options;
  // The control file is read through standard input's descriptor, as the usage line gives it.
  options.controlFd = STDIN_FILENO;
  const std::string failure = scorva::parseArguments(argc, argv, options);
  // A non-empty failure text marks a fault in an argument; status 2 matches the help text.
  if (!failure.empty()) {
    std::cerr << "scorva: " << failure << "\nTry 'scorva --help'.\n";
    return 2;
  }
  if (options.listDisplays) {
    scorva::displays::writeDisplayList(std::cout);
    std::cout.flush();
    // The flush comes first so that a failed write of buffered text shows in the stream's state
    // and gives status 1.
    return std::cout ? 0 : 1;
  }
  // A run's large blocks on huge pages (before anything is read); a check only reads.
  if (!options.checkOnly) scorva::restartOnHugePages(argv);
  // A full run shows progress, and a --check run does not.
  options.progress = !options.checkOnly;
  // The engine's return value is the exit status, one of the three that kHelp lists.
  return scorva::run(std::cin, std::cout, std::cerr, options);
}
