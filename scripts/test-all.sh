#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test through ctest; then the same tests
# in a sanitizer build, and each fuzz target for a bounded time when clang is present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
step_start=$SECONDS
step_done() { echo "== $1: $((SECONDS - step_start)) s"; step_start=$SECONDS; }

"$root/scripts/setup-deps.sh"
step_done "dependencies"
"$root/scripts/build.sh" -DBUILD_TESTING=ON
step_done "build"
build="${TABRIX_BUILD_DIR:-$root/build}"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
step_done "tests"

# The Debian packages: the programs built as a distribution would, packaged, checked by
# lintian, installed through apt and run on a copy of an example. Installing needs root (as in
# CI); elsewhere the step says so and goes on.
if [ "$(id -u)" -eq 0 ]; then
  "$root/scripts/test-deb.sh" "${TABRIX_DEB_DIR:-$root/build-deb}"
  step_done "Debian package"
else
  echo "== Debian package: skipped (installing it through apt needs root)"
fi

# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer over every test. The Qt
# window is left out here: its instrumented build would nearly double the time of CI, and
# its tests run above.
asan="${TABRIX_ASAN_DIR:-$root/build-asan}"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABRIX_SANITIZE=ON \
  -DTABRIX_BUILD_GUI=OFF
cmake --build "$asan" -j "$(nproc)"
step_done "sanitizer build"
(cd "$asan" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$(nproc)")
step_done "sanitizer tests"

# Each fuzz target over its seed corpus; new inputs go to the build folder, never into the
# repository's corpus.
if command -v clang++ >/dev/null 2>&1; then
  fuzz="${TABRIX_FUZZ_DIR:-$root/build-fuzz}"
  cmake -S "$root" -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTABRIX_FUZZ=ON -DTABRIX_BUILD_GUI=OFF
  cmake --build "$fuzz" -j "$(nproc)" --target fuzz_all
  step_done "fuzz build"
  for target in data_import param_file scorva_control scorva_data; do
    mkdir -p "$fuzz/corpus/$target" "$fuzz/crashes/$target"
    "$fuzz/fuzz/${target}_fuzz" "$fuzz/corpus/$target" "$root/fuzz/corpus/$target" \
      -max_total_time="${TABRIX_FUZZ_SECONDS:-30}" -max_len=8192 -rss_limit_mb=2048 -seed=1 \
      -artifact_prefix="$fuzz/crashes/$target/" -print_final_stats=1 2>&1 | tail -n 12
    step_done "fuzz $target"
  done
fi
