#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The speed table: Tabrix and scorva against their anchors, side by side on one machine in
# one run, from a clean Release build. Prints one table (ours, the anchor, the ratio, the
# target), the BLAS that R loads, and the load average beside every figure (the machine
# may be shared: figures taken under a load above the number of cores are slower than on
# a quiet machine, ours and the anchors alike).
#
#   bench/speed_table.sh
#
# Settings (environment):
#   BUILD   the Release build folder; emptied and built afresh   (default: build-speed beside
#                                                                  the sources)
#   WORK    where the data and outputs go                         (default: a fresh temporary
#                                                                  folder, removed at the end)
#   REPS    runs per import measurement, medians shown            (default: 7)
#   RUNS    runs of each whole process against an R anchor, ours  (default: 5)
#           and the anchor taken in turn, back to back, medians
#           shown (after one run of ours that is not counted)
#   PAIRS   the same for the two rows of ours against ours (a run  (default: 11)
#           of the engine, a few seconds a pair)
#   JOBS    parallel compile jobs                                 (default: 2)
#
# The anchors are Debian's R (r-base-core) with data.table (r-cran-data.table); they are
# installed through apt-get when missing. R runs with whatever BLAS the machine gives it.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$src/build-speed}
reps=${REPS:-7}
runs=${RUNS:-5}
pairs=${PAIRS:-11}
jobs=${JOBS:-2}
here=$src/bench/compare
say() { printf '%s\n' "$*" >&2; }

# --- Anchors -----------------------------------------------------------------------------
if ! { command -v Rscript > /dev/null &&
  Rscript -e 'suppressMessages(library(data.table))' > /dev/null 2>&1; }; then
  say "Installing the anchors (R with data.table)..."
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y r-base-core r-cran-data.table
fi
r_blas=$(Rscript -e 'cat(extSoftVersion()[["BLAS"]])')

# --- Build -------------------------------------------------------------------------------
say "Building in $build (Release, from clean)..."
rm -rf "$build"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTABRIX_BUILD_BENCH=ON \
  -DTABRIX_BUILD_GUI=OFF "${launcher[@]}" > /dev/null
cmake --build "$build" -j "$jobs" --target tabrix_gen_data compare_bench scorva tabrix-batch \
  scorva_bench_gen scorva_agreement_bench > /dev/null
bin=$build/bin

# --- Data --------------------------------------------------------------------------------
own_work=0
if [ -z "${WORK:-}" ]; then
  WORK=$(mktemp -d)
  own_work=1
fi
mkdir -p "$WORK"
work=$(cd "$WORK" && pwd) # the control files name their data by this full path
mkdir -p "$work/wide" "$work/wide-json" "$work/tall" "$work/batch" "$work/alone"
cleanup() { if [ "$own_work" = 1 ]; then rm -rf "$work"; fi; }
trap cleanup EXIT
"$bin/tabrix_gen_data" "$work"
"$bin/scorva_bench_gen" "$work/wide" 2000 2000
"$bin/scorva_bench_gen" "$work/tall" 20000 200 "22 2111122221111111"

# The Tabrix road on the import benchmark's wide.csv (2,000 x 2,000, ratings 1 to 10, empty
# fields missing): a parameter file with the wizard's items line by line (title, the ten
# input values, the output scale's missing text and ten values, three conditions, the
# removal rules, no exclusions) and every display on, the savable ones saved; then the
# threshold, five components and the minimum eigenvalue, as scorva_bench_gen's control file.
cp "$work/wide.csv" "$work/batch/"
{
  echo '"Benchmark 2000 observers by 2000 stimuli"'
  echo 10
  for k in 1 2 3 4 5 6 7 8 9 10; do echo "\"$k\""; done
  echo '"-1"'
  for k in 1 2 3 4 5 6 7 8 9 10; do echo "\"$k\""; done
  echo 3
  printf '"%s"\n' baseline 1 666 middle 667 1333 last 1334 2000 "" "" "" "" "" ""
  printf '%s\n' 101 101 '"-.7"' 2
  for k in $(seq 16); do echo '""'; done
  for d in $(seq 19); do
    echo 1
    case $d in 1 | 2 | 4 | 9 | 10 | 11 | 12) echo 1 ;; *) echo 0 ;; esac
  done
  printf '"%s"\n' .9 5 1
} > "$work/batch/bench.tbx"

load() { cut -d' ' -f1 /proc/loadavg; }
# Runs a command as a whole process: "WALL CPU LOAD" (seconds, seconds, the load average
# when it began). The files of the runs before are put on the disk first (sync), so that a
# run does not share the disk and the file system with their writing out (a run of scorva
# writes about 800 MB).
whole() {
  local before
  sync
  before=$(load)
  /usr/bin/time -f '%e %U %S' -o "$work/time.txt" "$@" > /dev/null
  awk -v l="$before" '{ printf "%s %.2f %s\n", $1, $2 + $3, l }' "$work/time.txt" | tail -1
}

# The machine's pace can change from one minute to the next (a shared host): each whole
# process runs RUNS times (PAIRS times against ours), ours and its anchor in turn, back to
# back, the one or the other first in alternate runs, and the medians are compared. Every
# run writes its files afresh, as the first run in a folder does (replacing a file of the
# same name costs the file system more). Each kind of run has a folder of its own, and the
# files of the run before it of the same kind are removed just before it, as a user's next
# run replaces them: so every run begins having given back about as much memory as it
# will take.
# The two runs of a ratio are taken with nothing between them. A virtual machine's host
# takes back the memory its guest frees (a second or two later) and hands it over again,
# page by page, on its next first touch, several times slower; a run that follows one
# which freed gigabytes (base R) pays for that, the more the more fresh memory it takes.
# With base R between them, scorva --json (830 MB of files) took from 0.15 s to 1.1 s
# longer than scorva alone (360 MB), from one run to the next.
# The first run in each folder (run 0) is not counted: it has no files of a run before to
# replace.
record() { # NAME COMMAND...: one more run of NAME
  local name=$1
  shift
  if [ "$run" = 0 ]; then
    whole "$@" > /dev/null
  else
    whole "$@" >> "$work/$name.runs"
  fi
}
median() { # NAME: "WALL CPU LOAD", the medians of its runs and the load when the first began
  python3 - "$work/$1.runs" <<'PYEOF'
import statistics, sys
runs = [line.split() for line in open(sys.argv[1]) if line.strip()]
print(f"{statistics.median(float(r[0]) for r in runs):.2f}",
      f"{statistics.median(float(r[1]) for r in runs):.2f}", runs[0][2])
PYEOF
}

# --- Measurements ----------------------------------------------------------------------------
# in_turn OURS ANCHOR N: runs 0 to N of the two commands back to back, OURS first in the
# even runs and ANCHOR first in the odd ones (a command is a function and its words).
in_turn() {
  for run in $(seq 0 "$3"); do
    if [ $((run % 2)) = 0 ]; then
      $1
      $2
    else
      $2
      $1
    fi
  done
}

say "2,000 x 2,000, every display: tabrix-batch --run, and scorva alone on its control file..."
road() {
  cd "$work/batch"
  rm -f wide.dat wide.run wide.tbx wide.out wide.sav wide.json
  record batch "$bin/tabrix-batch" --missing -1 --params bench.tbx --yes --run wide.csv
  [ -s wide.json ] && [ -s wide.out ] || { say "tabrix-batch wrote no report or results file"; exit 1; }
}
alone() {
  # The control file the road wrote, which names the data file by its full path.
  cp "$work/batch/wide.run" "$work/alone/"
  cd "$work/alone"
  rm -f alone.out wide.sav
  record alone sh -c "'$bin/scorva' < wide.run > alone.out"
}
in_turn road alone "$pairs"
batch=$(median batch)
alone=$(median alone)

say "2,000 x 2,000, every display: scorva and scorva --json..."
cp "$work/wide/bench.run" "$work/wide-json/"
plain() { # NAME: scorva without the results file
  cd "$work/wide"
  rm -f bench.out bench.sav
  record "$1" sh -c "'$bin/scorva' < bench.run > bench.out"
}
with_json() {
  cd "$work/wide-json"
  rm -f bench.out bench.sav results.json
  record json sh -c "'$bin/scorva' --json results.json < bench.run > bench.out"
}
in_turn "plain plain" with_json "$pairs"
plain=$(median plain)
json=$(median json)

# The R anchors have no uncounted run.
say "2,000 x 2,000, every display: scorva and base R..."
base_r() { [ "$run" = 0 ] || record base Rscript "$here/anchor_base.R" "$work/wide/bench.dat"; }
in_turn "plain eng" base_r "$runs"
eng=$(median eng)
base=$(median base)

say "20,000 x 200, display 3 off: scorva, base R (thin SVD)..."
tall_run() {
  cd "$work/tall"
  rm -f bench.out bench.sav
  record tall sh -c "'$bin/scorva' < bench.run > bench.out"
}
svd_r() { [ "$run" = 0 ] || record svd Rscript "$here/anchor_svd.R" "$work/tall/bench.dat"; }
in_turn tall_run svd_r "$runs"
tall=$(median tall)
svd=$(median svd)

say "Mean inter-observer r over own gaps (20,000 x 200, one rating in fifty missing)..."
pw_load=$(load)
pw=$("$bin/scorva_agreement_bench" "$work/tall" 1 | sed -n 's/^with 2% missing:.*): \([0-9.]*\) ms (processor \([0-9.]*\) ms).*/\1 \2/p')

say "Import: Tabrix and fread (one thread)..."
cd "$work"
imp_load=$(load)
ours_imp=$("$bin/compare_bench" import "$reps" wide.csv tall.txt)
fread=$(Rscript "$here/anchor_fread.R" "$reps" wide.csv tall.txt)

# --- Table -------------------------------------------------------------------------------
python3 - <<PYEOF
def three(s):
    w, c, l = s.split()
    return float(w), float(c), l
def table(text):
    return {p[0]: float(p[1]) for p in (l.split() for l in text.strip().splitlines()) if len(p) >= 2}
batch, alone = three("$batch"), three("$alone")
plain, eng, json, base = three("$plain"), three("$eng"), three("$json"), three("$base")
tall, svd = three("$tall"), three("$svd")
pw = "$pw".split()
ours_imp, fread = table("""$ours_imp"""), table("""$fread""")
rows = []
def ratio(what, us, them, anchor, target, load):
    r = us[0] / them[0]
    rows.append((what, f"{us[0]:.2f} s (cpu {us[1]:.2f})", f"{them[0]:.2f} s", anchor, f"{r:.2f}",
                 f"<= {target:g}", "met" if r <= target else "MISSED", load))
ratio("2000x2000 every display: tabrix-batch --run", batch, alone, "scorva alone, same control file",
      1.3, batch[2])
ratio("2000x2000 every display: scorva --json", json, plain, "scorva without it", 1.3, json[2])
ratio("2000x2000 every display: scorva", eng, base, "base R z+cor+eigen+5", 0.15, eng[2])
ratio("20000x200 display 3 off: scorva", tall, svd, "base R thin SVD", 0.4, tall[2])
if len(pw) == 2:
    s, c = float(pw[0]) / 1000, float(pw[1]) / 1000
    rows.append(("20000x200 mean r, 2% missing at random", f"{s:.2f} s (cpu {c:.2f})", "-", "-",
                 "-", "<= 10 s", "met" if s <= 10 else "MISSED", "$pw_load"))
for f in ("wide.csv", "tall.txt"):
    us, them = ours_imp[f], fread[f]
    r = them / us
    rows.append((f"import {f}", f"{us*1000:.1f} ms", f"{them*1000:.1f} ms", "fread, 1 thread",
                 f"{r:.1f}x", ">= 10x", "met" if r >= 10 else "MISSED", "$imp_load"))
head = ("work", "ours", "anchor", "anchor is", "ratio", "target", "", "load")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
fmt = lambda r: "  ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)).rstrip()
print(fmt(head))
print("  ".join("-" * w for w in widths))
for r in rows:
    print(fmt(r))
print()
print(f"whole processes: medians of $pairs runs each (against ours) or $runs (against R), ours and "
      f"the anchor in turn (back to back, the one or the other first in alternate runs), after one "
      f"uncounted run in each folder (wall, and processor = user + system); imports: medians "
      f"of $reps in-process runs; the mean r: one in-process run")
PYEOF
echo "R's BLAS: $r_blas"
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
  "$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo);" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); $(date -u '+%Y-%m-%d %H:%M UTC')"
