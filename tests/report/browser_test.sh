#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The HTML export opened in a real browser: headless Chromium dumps the DOM it built, which
# must hold the expected charts (<svg>) and tables, and a screenshot is not blank. A copy
# with a checking script asks the browser how it laid the page out: captions on one line,
# words left-aligned and numbers right-aligned, the charts' lettering ending in a generic
# family.
# Usage: browser_test.sh REPORT_HTML_TOOL DATA_DIR WORK_DIR
set -euo pipefail
tool=$1 data=$2 work=$3
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "SKIP: chromium is not installed (scripts/setup-deps.sh installs it)"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
cp "$data/PHOTOS.out" "$data/PHOTOS.json" "$work/"
counts=$(QT_QPA_PLATFORM=offscreen "$tool" "$work/PHOTOS.out" "$work/PHOTOS.html")
echo "written: $counts"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
flags=(--headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync "--user-data-dir=$profile")
timeout 120 "$browser" "${flags[@]}" --dump-dom "file://$work/PHOTOS.html" >"$work/dom.html" 2>/dev/null
svgs=$({ grep -o '<svg' "$work/dom.html" || true; } | wc -l)
tables=$({ grep -o '<table' "$work/dom.html" || true; } | wc -l)
scripts=$({ grep -o '<script' "$work/dom.html" || true; } | wc -l)
echo "browser DOM: $svgs svg, $tables table, $scripts script"
# The example run: scree, loadings 1-2, means, distribution, screening and reliability by
# number of observers drawn; scores and pairs (their displays off) named on the "Not drawn"
# line.
[ "$svgs" -eq 6 ] || { echo "FAIL: expected 6 charts"; exit 1; }
grep -q 'Not drawn: Component scores of the stimuli' "$work/dom.html" ||
  { echo "FAIL: the charts not drawn are not named"; exit 1; }
[ "$tables" -eq 6 ] || { echo "FAIL: expected 6 tables"; exit 1; }
[ "$scripts" -eq 0 ] || { echo "FAIL: the export holds scripts"; exit 1; }
grep -q 'Display 19. Analysis by Observers' "$work/dom.html" || { echo "FAIL: the text report is missing"; exit 1; }
# The charts come first, so the page's first screen is not blank: its screenshot holds
# more than white (the PNG of a blank page compresses to almost nothing).
timeout 120 "$browser" "${flags[@]}" --window-size=1000,1400 --screenshot="$work/charts.png" \
  "file://$work/PHOTOS.html" >/dev/null 2>&1
size=$(stat -c %s "$work/charts.png")
echo "screenshot of the charts: $size bytes"
[ "$size" -gt 20000 ] || { echo "FAIL: the charts' screenshot is blank"; exit 1; }
# The layout as the browser computed it, in a window of a usual width.
{ cat "$work/PHOTOS.html"; echo '<script>'; cat "$(dirname "$0")/layout_check.js"; echo '</script>'; } \
  >"$work/check.html"
timeout 120 "$browser" "${flags[@]}" --window-size=1000,1400 --dump-dom "file://$work/check.html" \
  >"$work/check-dom.html" 2>/dev/null
checks=$(grep -o 'id="checks">CHECKS\[[^]]*\]' "$work/check-dom.html" | sed 's/^id="checks">//' || true)
echo "layout: $checks"
[ "$checks" = "CHECKS[]" ] || { echo "FAIL: the layout"; exit 1; }
echo PASS
