// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small seeded generator for tests that make random files: the same seed gives the same
// numbers on every machine and standard library.
#include <cstdint>

namespace tabrix {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  unsigned below(unsigned n) {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<unsigned>((z ^ (z >> 31)) % n);
  }

 private:
  std::uint64_t s_;
};

}  // namespace tabrix
