#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tabrix and scorva against the tools researchers would otherwise use, on one machine in
# one run: installs the anchors when missing (Debian packages), builds the benchmarks in a
# Release folder, generates the data (fixed seeds) and prints one table of ratios.
#
#   bench/compare.sh
#
# Settings (environment):
#   BUILD        the Release build folder           (default: build-bench beside the sources)
#   WORK         where the data and outputs go       (default: a fresh temporary folder)
#   REPS         runs per measurement, medians shown (default: 7)
#   JOBS         parallel compile jobs               (default: 2)
#   ENGINE_REPS  whole runs of the engine            (default: 3)
#   PSYCH_LIMIT  seconds psych may take at most      (default: 600; beyond it the ratio is a
#                                                      lower bound, shown with ">")
#
# In-process times are the library call or our function alone (interpreter start-up and
# the warm-up run excluded); whole-process times come from hyperfine.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$src/build-bench}
reps=${REPS:-7}
jobs=${JOBS:-2}
engine_reps=${ENGINE_REPS:-3}
psych_limit=${PSYCH_LIMIT:-600}
py=/usr/bin/python3
here=$src/bench/compare

say() { printf '%s\n' "$*" >&2; }

# --- Anchors -----------------------------------------------------------------------------
anchors_present() {
  command -v Rscript > /dev/null && command -v hyperfine > /dev/null &&
    Rscript -e 'suppressMessages({library(data.table); library(psych)})' > /dev/null 2>&1 &&
    "$py" -c 'import pandas, numpy' > /dev/null 2>&1
}
if ! anchors_present; then
  say "Installing the anchors (R with data.table and psych, pandas, numpy, hyperfine)..."
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y r-base-core r-cran-data.table \
    r-cran-psych python3-pandas python3-numpy hyperfine
fi

# --- Build -------------------------------------------------------------------------------
say "Building the benchmarks in $build (Release)..."
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTABRIX_BUILD_BENCH=ON > /dev/null
targets="tabrix_gen_data compare_bench tabrix-batch scorva scorva_bench_gen"
if grep -q '^grid_bench:' <(cmake --build "$build" --target help 2> /dev/null | sed 's/^\.\.\. //'); then
  targets="$targets grid_bench"
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets > /dev/null
bin=$build/bin

# --- Data --------------------------------------------------------------------------------
work=${WORK:-$(mktemp -d)}
mkdir -p "$work"
"$bin/tabrix_gen_data" "$work"
"$bin/scorva_bench_gen" "$work" 2000 2000
wide=$work/wide.csv
tall=$work/tall.txt
cat "$wide" "$tall" > /dev/null  # in the page cache for everyone

# The machine may pin OpenBLAS to a core type; the anchors run with the library's own
# choice (both settings unset together, for those commands only).
anchor() { env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$@"; }
# Which BLAS the anchors load, and its kernel when it is OpenBLAS.
np_blas=$(anchor env OPENBLAS_VERBOSE=2 "$py" -c 'import numpy
print(next((l.split()[-1] for l in open("/proc/self/maps") if "blas" in l), "none"))' 2>&1 |
  sed 's/^Core: /OpenBLAS core /' | paste -sd' ')
r_blas=$(anchor env OPENBLAS_VERBOSE=2 Rscript -e 'invisible(crossprod(matrix(1))); cat(sessionInfo()$BLAS)' 2>&1 |
  sed 's/^Core: /OpenBLAS core /' | paste -sd' ')

# "NAME SECONDS" lines -> the seconds of NAME
pick() { awk -v n="$1" '$1 == n { print $2 }'; }
# the median of a hyperfine JSON export, seconds
hmedian() { "$py" -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"; }

# --- In-process ----------------------------------------------------------------------------
say "Import: Tabrix, fread (one thread), pandas..."
ours=$("$bin/compare_bench" import "$reps" "$wide" "$tall")
fread=$(anchor Rscript "$here/anchor_fread.R" "$reps" "$wide" "$tall")
pandas=$(anchor "$py" "$here/anchor_pandas.py" read "$reps" "$wide" "$tall")

say "Engine data file: Tabrix, numpy.savetxt..."
w_wide=$("$bin/compare_bench" write "$reps" "$wide" "$work/ours-wide.dat")
w_tall=$("$bin/compare_bench" write "$reps" "$tall" "$work/ours-tall.dat")
n_wide=$(anchor "$py" "$here/anchor_pandas.py" write "$reps" "$wide" "$work/numpy-wide.dat")
n_tall=$(anchor "$py" "$here/anchor_pandas.py" write "$reps" "$tall" "$work/numpy-tall.dat")
# Both writers must produce the same bytes, or the comparison means nothing.
cmp -s "$work/ours-wide.dat" "$work/numpy-wide.dat" || { say "the .dat files of wide.csv differ"; exit 1; }
cmp -s "$work/ours-tall.dat" "$work/numpy-tall.dat" || { say "the .dat files of tall.txt differ"; exit 1; }

grid=""
if [ -x "$bin/grid_bench" ]; then
  say "Grid: wide.csv through the window (offscreen)..."
  grid=$(QT_QPA_PLATFORM=offscreen "$bin/grid_bench" "$reps" "$wide" 2> /dev/null)
fi

# --- Whole process -------------------------------------------------------------------------
say "Whole process: tabrix-batch and Rscript with fread..."
mkdir -p "$work/batch"
cp "$wide" "$work/batch/wide.csv"
(
  cd "$work/batch"
  hyperfine -N --style none --warmup 1 --runs "$reps" --export-json "$work/batch.json" \
    "$bin/tabrix-batch --missing -1 --example --yes wide.csv" > /dev/null
  hyperfine -N --style none --warmup 1 --runs "$reps" --export-json "$work/rscript.json" \
    "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE Rscript -e \"suppressMessages(library(data.table));x<-fread('wide.csv')\"" > /dev/null
  hyperfine -N --style none --warmup 1 --runs "$reps" --export-json "$work/python.json" \
    "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE $py -c \"import pandas;pandas.read_csv('wide.csv',header=None)\"" > /dev/null
)

say "Engine: scorva, every display on, then psych (this one takes long)..."
(
  cd "$work"
  hyperfine --style none --runs "$engine_reps" --export-json "$work/scorva.json" \
    "$bin/scorva < bench.run > scorva.out" > /dev/null
  /usr/bin/time -f '%M' -o "$work/scorva.mem" "$bin/scorva" < bench.run > /dev/null
)
psych_status=0
psych=$(cd "$work" && timeout "$psych_limit" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE \
  /usr/bin/time -f 'peak %M' -o "$work/psych.mem" Rscript "$here/anchor_psych.R" bench.dat \
  2> /dev/null) || psych_status=$?

# --- Table -------------------------------------------------------------------------------
"$py" - "$reps" "$engine_reps" "$psych_limit" "$psych_status" <<PYEOF
import sys
reps, engine_reps, limit, psych_status = sys.argv[1:]
def table(text):
    out = {}
    for line in text.strip().splitlines():
        parts = line.split()
        if len(parts) >= 2:
            out[parts[0]] = float(parts[1])
    return out
ours = table("""$ours"""); fread = table("""$fread"""); pandas = table("""$pandas""")
w = table("""$w_wide""" + "\n" + """$w_tall"""); n = table("""$n_wide""" + "\n" + """$n_tall""")
grid = table("""$grid""")
psych = table("""$psych""")
batch = float("$(hmedian "$work/batch.json")"); rscript = float("$(hmedian "$work/rscript.json")")
python = float("$(hmedian "$work/python.json")"); scorva = float("$(hmedian "$work/scorva.json")")
scorva_peak = int("$(cat "$work/scorva.mem")") / 1024
psych_peak = "$(sed -n 's/^peak //p' "$work/psych.mem" 2>/dev/null || true)"

rows = []
def row(what, us, them, anchor, target=None, lower=False):
    ratio = them / us
    mark = "" if target is None else ("met" if ratio >= target else "MISSED")
    shown = (">" if lower else "") + f"{ratio:.1f}x"
    rows.append((what, f"{us*1000:.1f} ms", f"{them*1000:.1f} ms", anchor, shown,
                 "" if target is None else f">= {target:g}x", mark))

for f in ("wide.csv", "tall.txt"):
    row(f"import {f}", ours[f], fread[f], "fread, 1 thread", 5)
    row(f"import {f}", ours[f], pandas[f], "pandas.read_csv", 7)
for f in ("wide.csv", "tall.txt"):
    row(f"engine data file of {f}", w[f], n[f], "numpy.savetxt", 5)
row("tabrix-batch wide.csv (whole process)", batch, rscript, "Rscript + fread", 5)
row("tabrix-batch wide.csv (whole process)", batch, python, "python3 + pandas", None)
if grid:
    row("grid: open + first paint vs import", max(grid["window"] - grid["import"], 1e-4),
        grid["import"],
        "import alone", 1)
if psych_status == "0" and "psych" in psych:
    row("scorva 2000x2000, all displays (whole)", scorva, psych["psych"],
        "psych alpha+principal", 10)
elif psych_status == "124":
    row("scorva 2000x2000, all displays (whole)", scorva, float(limit),
        "psych alpha+principal", 10, lower=True)

head = ("measure", "ours", "anchor", "anchor is", "ratio", "target", "")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
fmt = lambda r: "  ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)).rstrip()
print(fmt(head))
print("  ".join("-" * w for w in widths))
for r in rows:
    print(fmt(r))
print()
print(f"medians of {reps} runs ({engine_reps} for scorva, 1 for psych)")
if grid:
    mb = 1 << 20
    print(f"grid: open + paint {grid['window']*1000:.1f} ms, import alone "
          f"{grid['import']*1000:.1f} ms; resident memory added {grid['added']/mb:.1f} MiB "
          f"for a {grid['matrix']/mb:.1f} MiB rating matrix "
          f"({grid['added']/grid['matrix']:.2f}x the matrix, target: the grid adds at most 1x on "
          f"top of the matrix itself: {'met' if grid['added'] <= 2 * grid['matrix'] else 'MISSED'})")
print(f"peak memory: scorva {scorva_peak:.0f} MiB" +
      (f", R with psych {int(psych_peak)/1024:.0f} MiB" if psych_peak else
       f", psych stopped after {limit} s"))
PYEOF
echo "BLAS of the anchors (OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE unset for them): numpy $np_blas; R $r_blas"
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
  "$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo);" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); $(date -u '+%Y-%m-%d %H:%M UTC')"
