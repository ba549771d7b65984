#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the report window on a virtual display: the example's photos analysed with
# every display on (its report and results file), then the displays list after a jump,
# Find, and each chart, as PNG files in OUTDIR:
#   tests/gui/report_screenshots.sh OUTDIR
# Needs a build with the window (build/bin/scorva and build/bin/report_shots, or
# TABRIX_BUILD_DIR) and xvfb-run.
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
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$bin/report_shots" "$work/PHOTOS.out" "$out"
