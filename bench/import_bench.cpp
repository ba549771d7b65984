// SPDX-License-Identifier: GPL-3.0-or-later
// Import throughput (bytes/s of data file) and the cost of copying a whole grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ImportData.h"
#include "data/DataImport.h"
#include "data/DataPage.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"

namespace tabrix::bench {
namespace {

const std::string& wide() {
  static const std::string bytes = wideCsv();
  return bytes;
}
const std::string& tall() {
  static const std::string bytes = longTsv();
  return bytes;
}

// Parsing from memory: both passes over one buffer.
void parse(benchmark::State& state, const std::string& bytes, bool comma) {
  for (auto _ : state) {
    ParsedData d;
    // A fresh ParsedData each iteration, so every run parses into an empty result; "-1" is the
    // missing-value text, as the load benchmark sets it.
    ImportResult r = parseDataFile(bytes, comma, "-1", "bench", d);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    // Touching row 1 of the result keeps the parse from being optimised away; rows here are
    // counted from 1.
    benchmark::DoNotOptimize(d.ratings.row(1));
  }
  // The rate is file bytes per second: iterations times the input's size, whatever the parse
  // produced.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
void BM_ParseCsv2000x2000(benchmark::State& s) {
  parse(s, wide(), true);
}
void BM_ParseTsv30000x300(benchmark::State& s) {
  parse(s, tall(), false);
}
BENCHMARK(BM_ParseCsv2000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTsv30000x300)->Unit(benchmark::kMillisecond);

// The whole import as the Data page runs it: read the file, parse, swap into the analysis.
void load(benchmark::State& state, const std::string& bytes, const std::string& name) {
  // The file is written once before timing, so the loop measures only reading, parsing and
  // swapping into the analysis.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tabrix-bench-" + name)).string();
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      // On a short write the handle is still closed before skipping.
      if (f) std::fclose(f);
      state.SkipWithError("cannot write the data file");
      return;
    }
    std::fclose(f);
  }
  test::FakeHost host;
  MainLogic app(host.host());
  app.MissingValueText = "-1";
  for (auto _ : state) {
    ImportResult r = loadDataFile(app, path);
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
  // The error_code form keeps a failed removal from throwing.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
void BM_LoadCsv2000x2000(benchmark::State& s) {
  load(s, wide(), "wide.csv");
}
void BM_LoadTsv30000x300(benchmark::State& s) {
  load(s, tall(), "tall.txt");
}
BENCHMARK(BM_LoadCsv2000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTsv30000x300)->Unit(benchmark::kMillisecond);

// Select all and copy on the 2,000 x 2,000 grid, in both orientations.
void BM_SelectAllText2000x2000(benchmark::State& state) {
  test::FakeHost host;
  MainLogic app(host.host());
  ParsedData d;
  if (!parseDataFile(wide(), true, "-1", "bench", d).ok) {
    state.SkipWithError("parse failed");
    return;
  }
  // The parsed matrix and counts are put into the analysis directly, so no file or loadDataFile is
  // involved.
  app.st.Ratings.swap(d.ratings);
  app.st.rowCount = d.rowCount;
  app.st.colCount = d.colCount;
  // Arg(0) runs the plain orientation, Arg(1) the transposed one.
  app.st.vTransposedSwitch = state.range(0) != 0;
  app.grid.row1 = app.grid.col1 = 1;
  // Rows and columns 1..2000 cover the whole square grid in either orientation, which makes this a
  // select-all.
  app.grid.row2 = app.grid.col2 = 2000;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = gridSelectionText(app);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  // bytes holds the last iteration's text size; every iteration copies the same selection.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SelectAllText2000x2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabrix::bench

BENCHMARK_MAIN();
