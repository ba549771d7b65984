// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data files of the import benchmarks, the same bytes on every machine: a small
// splitmix64 generator (no std distribution, whose output differs between libraries).
#include <cstdint>
#include <string>

namespace tabrix::bench {

class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

 private:
  std::uint64_t s_;
};

// rows x cols ratings 1..10 split by delim, about 2% of the fields empty, CR LF line ends.
inline std::string ratingTable(int rows, int cols, char delim, std::uint64_t seed) {
  SplitMix rng(seed);
  std::string out;
  out.reserve(std::size_t(rows) * std::size_t(cols) * 3);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (c > 0) out += delim;
      if (rng.below(50) == 0) continue;  // an empty field: a missing rating
      unsigned v = 1 + rng.below(10);
      if (v == 10) {
        out += "10";
      } else {
        out += static_cast<char>('0' + v);
      }
    }
    out += "\r\n";
  }
  return out;
}

// The two standard files: a 2,000 x 2,000 comma-delimited and a 30,000 x 300 tab-delimited.
inline std::string wideCsv() {
  return ratingTable(2000, 2000, ',', 2000);
}
inline std::string longTsv() {
  return ratingTable(30000, 300, '\t', 30000);
}

}  // namespace tabrix::bench
