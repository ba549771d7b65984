#pragma once

// Whole files as text for the engine's tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace scorva::test {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void spit(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace scorva::test
