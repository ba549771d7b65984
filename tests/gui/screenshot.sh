#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts tabrix as a user would, on a virtual display, and pictures the whole screen:
#   tests/gui/screenshot.sh OUT.png [TABRIX ARGUMENTS...]
# Without arguments tabrix opens a copy of the example PHOTOS.csv with -1 as the missing
# value (tabrix --missing -1 PHOTOS.csv). The settings go to a temporary folder, so the
# user's own window place and recent files stay as they were. Needs a build with the
# window (build/bin/tabrix and build/bin/grab_screen, or TABRIX_BUILD_DIR) and xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${TABRIX_BUILD_DIR:-$root/build}/bin"
out="${1:?usage: screenshot.sh OUT.png [tabrix arguments...]}"
shift
out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"
work="$(mktemp -d "${TMPDIR:-/tmp}/tabrix-shot.XXXXXX")"
trap 'rm -rf "$work"' EXIT
if (($# == 0)); then
  cp "$root/examples/PHOTOS.csv" "$root/examples/PHOTOS.tbx" "$work/"
  set -- --missing -1 "$work/PHOTOS.csv"
fi
mkdir -p "$work/config"
# The splash stands two seconds; the window and its file follow.
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$0" "$@" & pid=$!
  status=0
  "'"$bin/grab_screen"'" 5 "'"$out"'" || status=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit "$status"' "$bin/tabrix" "$@"
echo "$out"
