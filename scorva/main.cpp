// scorva: reads the control file on standard input, writes the report on standard output.
#include "engine.hpp"

#include <unistd.h>
#include <iostream>

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  scorva::RunOptions options;
  options.controlFd = STDIN_FILENO;
  const std::string failure = scorva::parseArguments(argc, argv, options);
  if (!failure.empty()) {
    std::cerr << "scorva: " << failure << '\n' << scorva::kUsage << '\n';
    return 2;
  }
  options.progress = !options.checkOnly;
  return scorva::run(std::cin, std::cout, std::cerr, options);
}
