#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line at the top of every source file that lacks it (after a #! line).
# With --check it changes nothing and lists the files without it, failing when there is one.
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
cd "${1:-$(dirname "$0")/..}"
tag='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while read -r f; do
  case "$f" in
    */corpus/* | */golden/* | */expected/*) continue ;;
  esac
  [ -f "$f" ] || continue
  case "$f" in
    *.cpp | *.h | *.hpp | *.cc | *.h.in) c="// $tag" ;;
    *CMakeLists.txt | *.cmake | *.sh | *.py | *.R | .ci/run) c="# $tag" ;;
    *) continue ;;
  esac
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier' && continue
  if [ "$check" = 1 ]; then
    echo "no licence line: $f"
    missing=1
    continue
  fi
  if head -n 1 "$f" | grep -q '^#!'; then
    { head -n 1 "$f"; echo "$c"; tail -n +2 "$f"; } > "$f.spdx"
  else
    { echo "$c"; cat "$f"; } > "$f.spdx"
  fi
  chmod --reference="$f" "$f.spdx"
  mv "$f.spdx" "$f"
done < <(git ls-files -- src scorva tests bench fuzz scripts packaging CMakeLists.txt .ci)
exit "$missing"
