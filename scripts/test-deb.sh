#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test-deb.sh [BUILD]: builds the three programs as a distribution would (the hardening flags
# of dpkg-buildflags, no tests) into BUILD (default build-deb/), makes the Debian packages
# scorva and tabrix with cpack, checks them with lintian (no error, no warning, no missing
# hardening) where it is installed, installs both with apt-get, checks that the installed
# engine links no Qt library, runs the installed tabrix-batch with its engine on a copy of an
# installed example, and removes the packages again unless they were installed before. As
# root.
#
# The packages carry the maintainer of BUILD's TABRIX_MAINTAINER setting. A build without one
# gets $TABRIX_MAINTAINER, or a test value, for this check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-deb}"

settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTABRIX_HARDENING=ON)
if ! grep -qs '^TABRIX_MAINTAINER:STRING=.' "$build/CMakeCache.txt"; then
  maintainer="${TABRIX_MAINTAINER:-Tabrix test build <tabrix-test@tabrix.invalid>}"
  echo "no maintainer set in $build: packaging as '$maintainer'"
  settings+=("-DTABRIX_MAINTAINER=$maintainer")
fi
cmake -S "$root" -B "$build" "${settings[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
build="$(cd "$build" && pwd)"

out="$build/deb"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
for deb in "${debs[@]}"; do
  echo "built ${deb##*/}: Depends: $(dpkg-deb --field "$deb" Depends)"
done
[ -f "$out"/scorva_*.deb ] && [ -f "$out"/tabrix_*.deb ] || {
  echo "cpack did not build the two packages scorva and tabrix" >&2
  exit 1
}
if dpkg-deb --field "$out"/scorva_*.deb Depends | grep -qi 'qt'; then
  echo "the scorva package depends on Qt" >&2
  exit 1
fi

if command -v lintian >/dev/null 2>&1; then
  # No error and no warning; and none of the informational hardening tags either.
  status=0
  lintian --fail-on error,warning --display-info "${debs[@]}" >"$out/lintian.txt" 2>&1 || status=$?
  grep -v '^running with root privileges' "$out/lintian.txt" || true
  if [ "$status" -ne 0 ] || grep -q 'hardening-no-' "$out/lintian.txt"; then
    echo "lintian found errors, warnings or missing hardening in the packages" >&2
    exit 1
  fi
  echo "lintian: no error, no warning, the hardening complete"
else
  echo "lintian is not installed: the packages were not checked"
fi

was_installed=()
for p in scorva tabrix; do
  dpkg -s "$p" >/dev/null 2>&1 && was_installed+=("$p")
done
(cd "$out" && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ./*.deb |
  tail -n 2)

work="$(mktemp -d)"
cleanup() {
  rm -rf "$work"
  if ((${#was_installed[@]} == 0)); then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y tabrix scorva >/dev/null
  fi
}
trap cleanup EXIT

# The engine alone is for machines without Qt: it links none of its libraries.
if ldd /usr/bin/scorva | grep -i 'libQt'; then
  echo "the installed scorva links Qt" >&2
  exit 1
fi
echo "the installed scorva links no Qt library"

cp /usr/share/doc/tabrix/examples/* "$work/"
(cd "$work" && /usr/bin/tabrix-batch --missing -1 --params PARKS.tbx --yes --run PARKS.txt \
  >/dev/null)
# --version needs no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/tabrix --version | head -n 1
grep -q 'City parks, autumn walk' "$work/PARKS.out" || {
  echo "the installed packages' run wrote no report of PARKS" >&2
  exit 1
}
echo "the installed tabrix-batch and scorva analysed PARKS.txt"
