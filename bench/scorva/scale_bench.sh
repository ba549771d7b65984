#!/bin/sh
# The engine at scale, whole processes, one run each, side by side:
# - 2,000 observers x 2,000 stimuli, every display on, against base R doing the z-scores,
#   the correlation matrix, its eigen decomposition and five components on the same file;
# - 20,000 x 200 and 99,999 x 300 (the control file's largest count) with every display on
#   but display 3, whose observer-by-observer matrix alone would be n x n numbers.
#   bench/scorva/scale_bench.sh BUILD_DIR
set -eu
build=${1:?usage: scale_bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure() {  # label, then the command; prints seconds and peak MiB
  label=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@"
  set -- $(tail -1 "$work/time.txt")
  printf '%-44s %8.1f s %8.0f MiB\n' "$label" "$1" "$(($2 / 1024))"
}
run_case() {  # observers stimuli flags label
  dir="$work/$1x$2"
  mkdir -p "$dir"
  "$build/bin/scorva_bench_gen" "$dir" "$1" "$2" "$3"
  (cd "$dir" && measure "scorva $4" sh -c "'$build/bin/scorva' < bench.run > bench.out 2> bench.err")
  echo "    report $(wc -c < "$dir/bench.out") bytes, saved output $(wc -c < "$dir/bench.sav") bytes"
}
run_case 2000 2000 2212111122221111111 "2000x2000, all displays"
if command -v Rscript > /dev/null; then
  (cd "$work/2000x2000" &&
    measure "base R z + cor + eigen + 5 components" Rscript "$here/compare/anchor_base.R" bench.dat > /dev/null)
fi
rm -rf "$work/2000x2000"
run_case 20000 200 "22 2111122221111111" "20000x200, all displays but 3"
rm -rf "$work/20000x200"
run_case 99999 300 "22 2111122221111111" "99999x300, all displays but 3"
echo "machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo); load average $(cut -d' ' -f1-3 /proc/loadavg)"
