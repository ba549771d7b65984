// scorva: reads the control file on standard input, writes the report on standard output.
#include "engine.hpp"

#include <iostream>

int main() {
  std::ios::sync_with_stdio(false);
  return scorva::run(std::cin, std::cout, std::cerr);
}
