#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The German window pictured on a 1366 x 768 virtual laptop screen, for looking at it:
#   tests/gui/german_screenshots.sh OUTDIR
# Under LANGUAGE=de and LC_ALL=de_DE.UTF-8: the splash, the four pages and Instructions with
# the example PHOTOS and its parameters, the About box, the PCA dialog, a box of the real
# program (a data file that is not there) and the report window with its charts. Another
# language: TABRIX_SHOT_LANGUAGE=fr (when there is a translation). Needs a build with the
# window (build/bin, or TABRIX_BUILD_DIR) and xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${TABRIX_BUILD_DIR:-$root/build}/bin"
out="${1:?usage: german_screenshots.sh OUTDIR}"
lang="${TABRIX_SHOT_LANGUAGE:-de}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tabrix-german-shots.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$root/examples/PHOTOS.csv" "$root/examples/PHOTOS.tbx" "$work/"
mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config" LANGUAGE="$lang" LC_ALL="${lang}_DE.UTF-8"
[ "$lang" = de ] || LC_ALL="${lang}_${lang^^}.UTF-8"
screen="-screen 0 1366x768x24"

# The walk through the pages.
xvfb-run -a -s "$screen" "$bin/tabrix_shots" --splash "$out/splash.png" --dialog "$out/about.png" \
  missing=-1 "open=$work/PHOTOS.csv" "shot=$out/1-data.png" \
  forward "file=$work/PHOTOS.tbx" "shot=$out/2-input.png" \
  forward "shot=$out/3-output.png" click=btnPCA "screen=$out/3-output-pca.png" \
  forward "shot=$out/4-summary.png" \
  help "shot=$out/5-instructions.png" click=btnCloseInst click=mnuHelpAbout

# A box of the real program: the file named on its command line is not there.
xvfb-run -a -s "$screen" bash -c '
  "$0" "$1" & pid=$!
  status=0
  "$2" 5 "$3" || status=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit "$status"' "$bin/tabrix" "$work/ABSENT.csv" "$bin/grab_screen" "$out/box.png"

# The report window over the example's report with every display and its results file.
cp "$root/tests/data/e2e/photos/PHOTOS.dat" "$work/"
sed -e "s|@DIR@|$work/|" -e 's/^1112111 211111    1    \.8\(\r*\)$/1112111121111111111   .99\1/' \
  "$root/tests/data/e2e/photos/PHOTOS.run" >"$work/PHOTOS.run"
(cd "$work" && "$bin/scorva" --min-eigenvalue 0.8 --json PHOTOS.json <PHOTOS.run >PHOTOS.out \
  2>/dev/null)
xvfb-run -a -s "$screen" "$bin/report_shots" "$work/PHOTOS.out" "$out" >/dev/null
ls "$out"
