// SPDX-License-Identifier: GPL-3.0-or-later
// Engine data file writer throughput (bytes/s of .dat written), from memory to a stream
// that keeps nothing, and to a file replaced atomically.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>

#include "app/AnalysisState.h"
#include "engine/EngineDataFile.h"

namespace tabrix::bench {
namespace {

// Ratings 1..10 with about 2% missing, rows x cols in the data file's orientation.
AnalysisState ratings(int rows, int cols) {
  AnalysisState st;
  st.rowCount = static_cast<std::int16_t>(rows);
  st.colCount = static_cast<std::int16_t>(cols);
  st.Ratings.reset(rows, cols);
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> rating(1, 10);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int r = 1; r <= rows; ++r) {
    std::int16_t* row = st.Ratings.row(r);
    for (int c = 0; c < cols; ++c)
      row[c] = percent(rng) < 2 ? kMissingRating : static_cast<std::int16_t>(rating(rng));
  }
  return st;
}

AnalysisState& square() {
  static AnalysisState st = ratings(2000, 2000);
  return st;
}
AnalysisState& tall() {
  static AnalysisState st = ratings(30000, 300);
  return st;
}

// Counts what it is given and keeps none of it.
class CountingBuf : public std::streambuf {
 public:
  std::int64_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return c;
  }
};

void toMemory(benchmark::State& state, AnalysisState& st, bool transposed) {
  st.vTransposedSwitch = transposed;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    CountingBuf buf;
    std::ostream out(&buf);
    writeEngineData(st, out);
    bytes = buf.bytes;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

void toFile(benchmark::State& state, AnalysisState& st, bool transposed) {
  st.vTransposedSwitch = transposed;
  const std::string path =
      (std::filesystem::temp_directory_path() / "tabrix-engine-data-bench.dat").string();
  for (auto _ : state) {
    WriteResult r = writeFileAtomically(path, [&](std::ostream& out) { writeEngineData(st, out); });
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  std::filesystem::remove(path, ec);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(size));
}

// 2,000 observers (lines of the data file) x 2,000 stimuli.
void BM_Memory2000x2000(benchmark::State& s) {
  toMemory(s, square(), false);
}
void BM_Memory2000x2000Transposed(benchmark::State& s) {
  toMemory(s, square(), true);
}
// 30,000 lines x 300 fields: 300 stimuli rated by 30,000 observers, and transposed 30,000
// stimuli rated by 300 observers.
void BM_Memory30000x300(benchmark::State& s) {
  toMemory(s, tall(), false);
}
void BM_Memory30000x300Transposed(benchmark::State& s) {
  toMemory(s, tall(), true);
}
void BM_File2000x2000(benchmark::State& s) {
  toFile(s, square(), false);
}
void BM_File30000x300(benchmark::State& s) {
  toFile(s, tall(), false);
}
void BM_File30000x300Transposed(benchmark::State& s) {
  toFile(s, tall(), true);
}

BENCHMARK(BM_Memory2000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory2000x2000Transposed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory30000x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory30000x300Transposed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_File2000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_File30000x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_File30000x300Transposed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabrix::bench

BENCHMARK_MAIN();
