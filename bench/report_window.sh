#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The report window on the engine's report of 2,000 observers x 2,000 stimuli with every
# display on (about 274 MB) and its results file: time to the first screen, to the first
# display listed, to the whole displays list and line index, to the Charts tab, the
# resident memory the window adds, and Save As of the whole report.
#   bench/report_window.sh [BUILD_DIR]      (default build-bench, a Release build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac
if [ ! -x "$build/bin/report_window_bench" ] || [ ! -x "$build/bin/scorva" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTABRIX_BUILD_BENCH=ON > /dev/null
  cmake --build "$build" -j2 --target scorva scorva_bench_gen report_window_bench > /dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/scorva_bench_gen" "$work" 2000 2000 > /dev/null
(cd "$work" && "$build/bin/scorva" --json bench.json < bench.run > bench.out)
echo "report: $(wc -c < "$work/bench.out") bytes, $(wc -l < "$work/bench.out") lines"
echo "results: $(wc -c < "$work/bench.json") bytes"
QT_QPA_PLATFORM=offscreen "$build/bin/report_window_bench" "$work/bench.out"
