#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the report window on a virtual display: the example's photos analysed with
# every display on (its report and results file), then the window as it opens, the displays
# list after a jump, Find, each chart, the PDF's first and last pages (pdftoppm), as PNG
# files in OUTDIR, on a 1366 x 768 screen at the scale factor QT_SCALE_FACTOR (default 1):
#   [QT_SCALE_FACTOR=2] tests/gui/report_screenshots.sh OUTDIR
# Needs a build with the window (build/bin/scorva and build/bin/report_shots, or
# TABRIX_BUILD_DIR), xvfb-run and poppler-utils.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${TABRIX_BUILD_DIR:-$root/build}/bin"
out="${1:?usage: report_screenshots.sh OUTDIR}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tabrix-report-shots.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$root/tests/data/e2e/photos/PHOTOS.dat" "$work/"
# The example's control file with all nineteen displays switched on; components down to an
# eigenvalue of 0.8 kept, so that the loadings and scores have two to draw; pairs of
# measures correlating below 0.99 drawn.
sed -e "s|@DIR@|$work/|" -e 's/^1112111 211111    1    \.8\(\r*\)$/1112111121111111111   .99\1/' \
  "$root/tests/data/e2e/photos/PHOTOS.run" > "$work/PHOTOS.run"
(cd "$work" && "$bin/scorva" --min-eigenvalue 0.8 --json PHOTOS.json < PHOTOS.run > PHOTOS.out \
  2> /dev/null)
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" QT_SCALE_FACTOR="${QT_SCALE_FACTOR:-1}" \
  xvfb-run -a -s "-screen 0 1366x768x24" "$bin/report_shots" "$work/PHOTOS.out" "$out"
if [ -f "$out/report.pdf" ]; then
  pages=$(pdfinfo "$out/report.pdf" | awk '/^Pages:/ {print $2}')
  pdftoppm -png -r 80 -f 1 -l 1 "$out/report.pdf" "$out/pdf-first"
  pdftoppm -png -r 80 -f "$pages" -l "$pages" "$out/report.pdf" "$out/pdf-last"
  ls "$out"/pdf-*.png
fi
