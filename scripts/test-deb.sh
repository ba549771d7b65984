#!/usr/bin/env bash
# test-deb.sh [BUILD]: builds the Debian package of BUILD (default build/) with cpack,
# installs it with apt-get, runs the installed tabrix-batch with its engine on a copy of an
# installed example, and removes the package again unless it was installed before. As root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"

rm -f "$build"/tabrix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/tabrix_*.deb)
echo "built ${debs[0]##*/}"
dpkg-deb --field "${debs[0]}" Depends

was_installed=0
dpkg -s tabrix >/dev/null 2>&1 && was_installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${debs[0]}" |
  tail -n 2

work="$(mktemp -d)"
cleanup() {
  rm -rf "$work"
  if [ "$was_installed" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y tabrix >/dev/null
  fi
}
trap cleanup EXIT
cp /usr/share/tabrix/examples/* "$work/"
(cd "$work" && /usr/bin/tabrix-batch --missing -1 --params PARKS.tbx --yes --run PARKS.txt \
  >/dev/null)
if [ -x /usr/bin/tabrix ]; then QT_QPA_PLATFORM=offscreen /usr/bin/tabrix --version; fi
grep -q 'City parks, autumn walk' "$work/PARKS.out" || {
  echo "the installed package's run wrote no report of PARKS" >&2
  exit 1
}
echo "the installed tabrix-batch and scorva analysed PARKS.txt"
