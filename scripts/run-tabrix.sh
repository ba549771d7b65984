#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Tabrix on an example. Without a display it
# says so, walks the example with tabrix-batch instead, and shows how to run the window
# under xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh" --programs
# The three programs and the examples only; the tests stay out of a fresh build folder (one
# that has them, from scripts/test-all.sh, keeps them).
build="${TABRIX_BUILD_DIR:-$root/build}"
testing=()
[ -f "$build/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${testing[@]}"
cmake --build "$build" -j "$(nproc)" --target tabrix tabrix-batch scorva tabrix_examples
bin="$build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No window without a display: walk the same road with tabrix-batch on an example,
  # in a work folder of its own so the repository stays clean.
  work="$(mktemp -d "${TMPDIR:-/tmp}/tabrix-example.XXXXXX")"
  cp "$bin/examples/PHOTOS.csv" "$bin/examples/PHOTOS.tbx" "$work/"
  echo "No display found: running tabrix-batch on the example PHOTOS.csv in $work"
  echo
  run=()
  [ -x "$bin/scorva" ] && run=(--run)
  status=0
  (cd "$work" && "$bin/tabrix-batch" --missing -1 --params PHOTOS.tbx "${run[@]}" PHOTOS.csv) ||
    status=$?
  echo
  echo "tabrix-batch ended with status $status. Its files are in $work:"
  ls -l "$work"
  echo
  echo "To see the window on a virtual display, run:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $bin/tabrix --missing -1 $work/PHOTOS.csv"
  exit "$status"
fi
# Start on the example, loaded from a work folder of its own (the analysis writes its files
# beside the data file).
work="$(mktemp -d "${TMPDIR:-/tmp}/tabrix-example.XXXXXX")"
cp "$bin/examples/PHOTOS.csv" "$bin/examples/PHOTOS.tbx" "$work/"
echo "Starting Tabrix on the example $work/PHOTOS.csv (its parameter file PHOTOS.tbx is"
echo "beside it: File > Open after Forward)."
exec "$bin/tabrix" --missing -1 "$work/PHOTOS.csv"
