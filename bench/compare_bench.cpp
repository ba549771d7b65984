// SPDX-License-Identifier: GPL-3.0-or-later
// Our side of bench/compare.sh, timed in-process like the anchors:
//   compare_bench import REPS FILE...    loadDataFile on each FILE (already cached)
//   compare_bench write REPS FILE OUT    the engine data file of FILE's ratings, written to
//                                        OUT as the Data page's Forward writes it
// Prints "NAME SECONDS" lines, SECONDS the median of REPS runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/DataImport.h"
#include "engine/EngineDataFile.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"

namespace {

using namespace tabrix;

double medianSeconds(int reps, const std::function<void()>& action) {
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    action();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void load(MainLogic& app, const std::string& path) {
  ImportResult r = loadDataFile(app, path);
  if (!r.ok) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    std::exit(1);
  }
}

std::string name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  const int reps = argc > 2 ? std::atoi(argv[2]) : 0;
  if (reps < 1 || !((mode == "import" && argc > 3) || (mode == "write" && argc == 5))) {
    std::fprintf(stderr, "usage: %s import REPS FILE... | write REPS FILE OUT\n", argv[0]);
    return 2;
  }
  test::FakeHost host;
  MainLogic app(host.host());
  app.MissingValueText = "-1";
  if (mode == "import") {
    for (int i = 3; i < argc; ++i) {
      const std::string path = argv[i];
      load(app, path);  // once to warm the cache
      std::printf("%s %.6f\n", name(path).c_str(), medianSeconds(reps, [&] { load(app, path); }));
    }
    return 0;
  }
  const std::string path = argv[3], out = argv[4];
  load(app, path);
  const double s = medianSeconds(reps, [&] {
    WriteResult r = writeFileAtomically(out, [&](std::ostream& o) { writeEngineData(app.st, o); });
    if (!r.ok) {
      std::fprintf(stderr, "%s\n", r.error.c_str());
      std::exit(1);
    }
  });
  std::printf("%s %.6f\n", name(path).c_str(), s);
  return 0;
}
