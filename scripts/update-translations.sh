#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# update-translations.sh [TS...]: collects the texts the user sees from the sources into the
# translations (translations/tabrix_*.ts, or the files named), keeping what is translated.
# A new or changed text arrives unfinished, for a translator to fill in (Qt Linguist, or
# any editor). The core marks its texts with translate("Context", "Text") and
# TABRIX_TRANSLATE_NOOP (src/core/app/Translate.h); the Qt side with tr().
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lupdate="$(command -v lupdate || true)"
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || { echo "update-translations.sh: lupdate not found (Debian: qt6-l10n-tools)" >&2; exit 1; }
if (($#)); then ts=("$@"); else ts=("$root"/translations/tabrix_*.ts); fi
cd "$root"
"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h \
  -tr-function-alias QT_TRANSLATE_NOOP+=TABRIX_TRANSLATE_NOOP \
  -I src -I src/core src/core src/gui src/platform src/report -ts "${ts[@]}"
