// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an engine data file and a control file for a benchmark run:
//   scorva_bench_gen FOLDER OBSERVERS STIMULI [FLAGS]
// Ratings 1..10: a stimulus effect, an observer's own offset and spread, and noise. One
// observer in a hundred is careless (a tenth of the ratings missing), one in two hundred
// gives one rating to everything, and one stimulus in a hundred lacks a tenth of its
// ratings, so that each removal rule has work and the rest is complete. Every display of
// the engine's catalogue is on and the savable ones are saved too, unless FLAGS gives a flag
// for each display (blank, 1 or 2; the default is "2212111122221111111").
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "displays/catalogue.hpp"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER OBSERVERS STIMULI [FLAGS]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const int observers = std::atoi(argv[2]);
  const int stimuli = std::atoi(argv[3]);
  std::string flags;
  for (const scorva::displays::Display& d : scorva::displays::kDisplays)
    flags += d.savable ? '2' : '1';
  if (argc == 5) flags = argv[4];
  if (flags.size() != scorva::displays::kDisplays.size()) return 2;
  if (observers < 1 || stimuli < 1 || observers > 99999 || stimuli > 99999) return 2;

  std::mt19937_64 rng(20240611);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> effect(stimuli), offset(observers), spread(observers);
  for (auto& e : effect) e = normal(rng);
  for (int o = 0; o < observers; ++o) {
    offset[o] = 0.8 * normal(rng);
    spread[o] = 0.8 + 0.6 * unit(rng);
  }
  const std::string dat = folder + "/bench.dat";
  FILE* f = std::fopen(dat.c_str(), "wb");
  if (!f) return 1;
  std::string line;
  char field[16];
  for (int s = 0; s < stimuli; ++s) {
    line.clear();
    for (int o = 0; o < observers; ++o) {
      int v = 9999;
      const bool careless = o % 100 == 7, flat = o % 200 == 3, sparse = s % 100 == 11;
      if (flat) {
        v = 5;
      } else if (!((careless || sparse) && unit(rng) < 0.1)) {
        double x = 5.5 + 1.6 * spread[o] * effect[s] + offset[o] + 1.3 * normal(rng);
        v = static_cast<int>(x + 0.5);
        v = v < 1 ? 1 : v > 10 ? 10 : v;
      }
      std::snprintf(field, sizeof field, "%5d", v);
      line += field;
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
  }
  std::fclose(f);

  const std::string run = folder + "/bench.run";
  f = std::fopen(run.c_str(), "wb");
  if (!f) return 1;
  std::fprintf(f, "Benchmark %d observers by %d stimuli\r\n", observers, stimuli);
  std::fprintf(f, "%05d%05d\r\n", observers, stimuli);
  std::fprintf(f, "    1\r\n%s\r\n(%dI5)\r\n00010\r\n", dat.c_str(), observers);
  std::fprintf(f, "    9");
  for (int k = 1; k <= 10; ++k) std::fprintf(f, "%05d", k);
  std::fprintf(f, "\r\n09999");
  for (int k = 1; k <= 10; ++k) std::fprintf(f, "%05d", k);
  std::fprintf(f, "\r\n00003\r\n");
  const int third = stimuli / 3 > 0 ? stimuli / 3 : 1;
  std::fprintf(f, "baseline  00000%05d00001%05d\r\n", 1, third);
  std::fprintf(f, "middle    00000%05d00001%05d\r\n", third + 1 <= stimuli ? third + 1 : stimuli,
               2 * third <= stimuli ? 2 * third : stimuli);
  std::fprintf(f, "last      00000%05d00001%05d\r\n",
               2 * third + 1 <= stimuli ? 2 * third + 1 : stimuli, stimuli);
  std::fprintf(f, "NO NAMES\r\n");
  std::fprintf(f, "%05d%05d%5s%05d\r\n", stimuli / 20 + 1, observers / 20 + 1, "-.7", 2);
  std::fprintf(f, "\r\n\r\n");
  std::fprintf(f, "    5    1\r\n");
  std::fprintf(f, "%s    .9\r\nbench.sav\r\n", flags.c_str());
  std::fclose(f);
  return 0;
}
