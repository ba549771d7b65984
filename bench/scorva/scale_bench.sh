#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine at scale, whole processes, one run each, side by side:
# - 2,000 observers x 2,000 stimuli, every display on, against base R doing the z-scores,
#   the correlation matrix, its eigen decomposition and five components on the same file
#   (after the same removals), and the ratio of the two times;
# - 20,000 x 200 and 99,999 x 300 (the control file's largest count) with every display on
#   but display 3, whose printed observer-by-observer matrix alone would be n x n numbers.
# Each line gives the load average when the run began. CASES picks some of them
# (default "2000x2000 20000x200 99999x300").
#   bench/scorva/scale_bench.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: scale_bench.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
cases=${CASES:-"2000x2000 20000x200 99999x300"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load() { cut -d' ' -f1 /proc/loadavg; }
seconds=0
measure() {  # label, then the command; prints seconds (wall and processor) and peak MiB,
  # keeps the wall seconds
  label=$1
  shift
  before=$(load)
  /usr/bin/time -f '%e %M %U %S' -o "$work/time.txt" "$@"
  set -- $(tail -1 "$work/time.txt")
  seconds=$1
  printf '%-40s %6.1f s (cpu %5.1f s) %6.0f MiB  (load %s)\n' "$label" "$1" \
    "$(echo "$3 $4" | awk '{print $1 + $2}')" "$(($2 / 1024))" "$before"
}
run_case() {  # observers stimuli flags label
  dir="$work/$1x$2"
  mkdir -p "$dir"
  "$build/bin/scorva_bench_gen" "$dir" "$1" "$2" "$3"
  cd "$dir"
  measure "scorva $4" sh -c "'$build/bin/scorva' < bench.run > bench.out 2> bench.err"
  echo "    report $(wc -c < bench.out) bytes, saved output $(wc -c < bench.sav) bytes"
  cd "$work"
}
for c in $cases; do
  case $c in
    2000x2000)
      run_case 2000 2000 2212111122221111111 "2000x2000, all displays"
      ours=$seconds
      if command -v Rscript > /dev/null; then
        cd "$work/2000x2000"
        measure "base R z + cor + eigen + 5 components" \
          sh -c "Rscript '$here/compare/anchor_base.R' bench.dat > /dev/null"
        cd "$work"
        echo "    scorva / base R: $(echo "$ours $seconds" | awk '{printf "%.2f", $1 / $2}') (target: at most 0.25)"
        echo "    R's BLAS: $(Rscript -e 'cat(extSoftVersion()[["BLAS"]])')"
        # The same with R on OpenBLAS, when it is installed beside the reference BLAS.
        openblas=/usr/lib/x86_64-linux-gnu/openblas-pthread
        # (R's start-up sets its library path from R_LD_LIBRARY_PATH.)
        if [ -e "$openblas/libblas.so.3" ] && [ "$(Rscript -e 'cat(extSoftVersion()[["BLAS"]])')" != "$openblas/libblas.so.3" ]; then
          cd "$work/2000x2000"
          measure "base R on OpenBLAS, the same" env R_LD_LIBRARY_PATH="$openblas:/usr/lib/R/lib" \
            sh -c "Rscript '$here/compare/anchor_base.R' bench.dat > /dev/null"
          cd "$work"
          echo "    scorva / base R on OpenBLAS: $(echo "$ours $seconds" | awk '{printf "%.2f", $1 / $2}')"
        fi
      fi
      ;;
    20000x200) run_case 20000 200 "22 2111122221111111" "20000x200, all displays but 3" ;;
    99999x300) run_case 99999 300 "22 2111122221111111" "99999x300, all displays but 3" ;;
    *) echo "unknown case $c" >&2 ;;
  esac
  rm -rf "$work/$c"
done
echo "machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo); load average $(cut -d' ' -f1-3 /proc/loadavg); $(date -u '+%Y-%m-%d %H:%M UTC')"
