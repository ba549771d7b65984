// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a workbook's sheet: time against the size of its XML (linear: the same bytes/s at
// 1, 4 and 16 MB), and a 2 MB workbook whose sheet unpacks to 2 GiB of empty rows, which
// is refused at once.
//   workbook_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "data/formats/Workbook.h"
#include "support/TestFiles.h"
#include "support/Workbooks.h"

namespace tabrix::bench {
namespace {

constexpr int kColumns = 60;

// A sheet of rows of kColumns ratings, as many as make about megabytes of sheet XML.
struct SheetFile {
  std::string path;
  std::size_t xmlBytes = 0;
};

const SheetFile& ratingsSheet(int megabytes) {
  static test::TempDir dir;
  static std::map<int, SheetFile> made;
  SheetFile& f = made[megabytes];
  if (!f.path.empty()) return f;
  f.path = dir.path() + "ratings" + std::to_string(megabytes) + ".xlsx";
  const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
  long long row = 0;
  test::writeXlsxStreamed(f.path, "Ratings", [&](std::string& out) {
    if (f.xmlBytes >= target) return false;
    ++row;
    out = "<row r=\"" + std::to_string(row) + "\">";
    for (int c = 0; c < kColumns; ++c) {
      const char col[3] = {char('A' + c / 26 - 1), char('A' + c % 26), 0};
      out += std::string("<c r=\"") + (c < 26 ? col + 1 : col) + std::to_string(row) + "\"><v>" +
             std::to_string((row * 7 + c) % 10) + "</v></c>";
    }
    out += "</row>";
    f.xmlBytes += out.size();
    return true;
  });
  return f;
}

void BM_ReadSheet(benchmark::State& state) {
  const SheetFile& f = ratingsSheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const SheetText t = readSheetAsTabText(f.path, "");
    if (!t.ok) state.SkipWithError(t.error.c_str());
    benchmark::DoNotOptimize(t.text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(f.xmlBytes));
  state.counters["xml_MB"] = double(f.xmlBytes) / (1 << 20);
}
BENCHMARK(BM_ReadSheet)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Two ratings, then empty rows to 2 GiB of sheet XML: about 2 MB packed.
void BM_BlankRowsBomb(benchmark::State& state) {
  static test::TempDir dir;
  static const std::string path = [] {
    const std::string p = dir.path() + "blank.xlsx";
    std::string piece;
    while (piece.size() + 6 <= (1 << 20)) piece += "<row/>";
    long long left = (2LL << 30) / static_cast<long long>(piece.size());
    bool first = true;
    test::writeXlsxStreamed(p, "Ratings", [&](std::string& out) {
      if (first) {
        first = false;
        out = "<row><c><v>1</v></c><c><v>2</v></c></row>";
        return true;
      }
      if (left-- <= 0) return false;
      out = piece;
      return true;
    });
    return p;
  }();
  for (auto _ : state) {
    const SheetText t = readSheetAsTabText(path, "");
    if (t.ok) state.SkipWithError("the blank rows were read, not refused");
    benchmark::DoNotOptimize(t.error.data());
  }
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_BlankRowsBomb)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabrix::bench

BENCHMARK_MAIN();
