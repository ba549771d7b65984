#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# translations_test.sh SOURCE: every translation in SOURCE/translations holds exactly the texts
# the sources mark (lupdate over a copy changes nothing) and every one of them is translated.
# A text added or changed in the sources without its translation fails here. Exit 77 (skipped)
# without Qt's lupdate.
set -euo pipefail
source="$1"
command -v lupdate >/dev/null || [ -x /usr/lib/qt6/bin/lupdate ] || exit 77
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
for ts in "$source"/translations/tabrix_*.ts; do
  name="$(basename "$ts")"
  cp "$ts" "$work/$name"
  bash "$source/scripts/update-translations.sh" "$work/$name" >"$work/lupdate.log" 2>&1 || {
    cat "$work/lupdate.log" >&2
    exit 1
  }
  if ! diff -u "$ts" "$work/$name" >"$work/diff"; then
    echo "FAIL: $name differs from the texts the sources mark (run scripts/update-translations.sh):" >&2
    head -n 60 "$work/diff" >&2
    failures=$((failures + 1))
  fi
  if grep -q 'type="unfinished"' "$work/$name"; then
    echo "FAIL: $name has texts without a translation:" >&2
    grep -B2 'type="unfinished"' "$work/$name" | grep '<source>' | head -n 20 >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
