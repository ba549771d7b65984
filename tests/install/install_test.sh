#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install_test.sh BUILD VERSION GUI ENGINE: `cmake --install BUILD` into a temporary prefix,
# then checks the layout, validates the desktop entry, the AppStream metadata, the type of
# parameter files and the manual pages, and runs the installed tabrix-batch on a copy of an
# installed example. GUI and ENGINE are 1 when the window and the engine were built.
set -euo pipefail
build="$1" version="$2" gui="$3" engine="$4"
id=org.tabrix.Tabrix

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { [ -f "$prefix/$1" ] || fail "missing $1"; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}

# The programs, and nothing else, in bin; each finds every library it links.
programs=(tabrix-batch)
[ "$gui" = 1 ] && programs+=(tabrix)
[ "$engine" = 1 ] && programs+=(scorva)
expected="$(printf '%s\n' "${programs[@]}" | sort)"
actual="$(ls -A "$prefix/bin" | sort)"
[ "$actual" = "$expected" ] || fail "bin holds [$(echo $actual)], expected [$(echo $expected)]"
for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || { fail "bin/$p is not an executable"; continue; }
  if ldd "$prefix/bin/$p" | grep -q 'not found'; then
    fail "bin/$p links a library that is not found: $(ldd "$prefix/bin/$p" | grep 'not found')"
  fi
done

# The installed window starts (its Qt libraries and platform plugin found) and ends.
if [ "$gui" = 1 ] && [ -x "$prefix/bin/tabrix" ]; then
  said="$(QT_QPA_PLATFORM=offscreen "$prefix/bin/tabrix" --version 2>&1)" ||
    fail "installed tabrix --version failed: $said"
  [[ "$said" == *"$version"* ]] || fail "installed tabrix --version says '$said'"
fi

for f in PHOTOS.csv PHOTOS.tbx PARKS.txt PARKS.tbx STREETS.csv STREETS.tbx; do
  need "share/doc/tabrix/examples/$f"
done
# Each package's copyright file (machine-readable, GPL-3+) and changelog of this version.
packages=(tabrix)
[ "$engine" = 1 ] && packages+=(scorva)
for p in "${packages[@]}"; do
  need "share/doc/$p/copyright"
  need "share/doc/$p/changelog.gz"
  if [ -f "$prefix/share/doc/$p/copyright" ]; then
    head -n 1 "$prefix/share/doc/$p/copyright" |
      grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
      fail "share/doc/$p/copyright is not in the machine-readable format"
    grep -q '^License: GPL-3+$' "$prefix/share/doc/$p/copyright" ||
      fail "share/doc/$p/copyright names no GPL-3+"
  fi
  if [ -f "$prefix/share/doc/$p/changelog.gz" ]; then
    zcat "$prefix/share/doc/$p/changelog.gz" | head -n 1 | grep -q "^tabrix ($version) " ||
      fail "share/doc/$p/changelog.gz does not begin with version $version"
  fi
done

# Manual pages: present, and groff reads them without a warning.
for p in "${programs[@]}"; do
  page="share/man/man1/$p.1.gz"
  need "$page"
  [ -f "$prefix/$page" ] || continue
  warnings="$(zcat "$prefix/$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)" ||
    fail "groff failed on $page"
  [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
  zcat "$prefix/$page" | head -n 1 | grep -q "\"Tabrix $version\"" ||
    fail "$page does not carry version $version"
done

if [ "$gui" = 1 ]; then
  desktop="$prefix/share/applications/$id.desktop"
  metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  need "share/applications/$id.desktop"
  need "share/metainfo/$id.metainfo.xml"
  need "share/mime/packages/$id.xml"
  need "share/icons/hicolor/scalable/apps/$id.svg"

  # The PNG icons have the size of the folder they lie in (width and height from IHDR).
  for size in 16 24 32 48 64 128 256; do
    png="share/icons/hicolor/${size}x${size}/apps/$id.png"
    need "$png"
    [ -f "$prefix/$png" ] || continue
    dims="$(od -An -tu1 -j16 -N8 "$prefix/$png" |
      awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')"
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims pixels"
  done

  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli rejects $id.metainfo.xml"
  }

  # The entry starts the installed window with the double-clicked file, under the
  # installed icon, for the installed type of parameter files.
  grep -qx 'Exec=tabrix %f' "$desktop" || fail "Exec is not 'tabrix %f'"
  grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
  # It offers itself for parameter files and for the data files it opens: comma- and
  # tab-delimited text and the two workbook kinds.
  mime=$(sed -n 's/^MimeType=//p' "$desktop")
  for type in application/x-tabrix-parameters text/csv text/tab-separated-values \
    application/vnd.openxmlformats-officedocument.spreadsheetml.sheet \
    application/vnd.oasis.opendocument.spreadsheet; do
    case ";$mime" in *";$type;"*) ;; *) fail "MimeType lacks $type" ;; esac
  done
  grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the newest AppStream release is not $version"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the AppStream metadata names no GPL-3.0-or-later"
  grep -qx 'StartupNotify=true' "$desktop" || fail "the desktop entry lacks StartupNotify"

  # The German window: its compiled translation (a Qt .qm, magic 3cb86418), and the menu
  # entry's and the AppStream texts in German too.
  qm="share/tabrix/translations/tabrix_de.qm"
  need "$qm"
  if [ -f "$prefix/$qm" ]; then
    [ "$(od -An -tx1 -N4 "$prefix/$qm" | tr -d ' ')" = 3cb86418 ] || fail "$qm is not a .qm file"
  fi
  for key in 'GenericName[de]' 'Comment[de]' 'Keywords[de]'; do
    grep -qF "$key=" "$desktop" || fail "the desktop entry lacks $key"
  done
  for element in summary p li; do
    grep -q "<$element xml:lang=\"de\">" "$metainfo" || fail "the AppStream metadata lacks a German $element"
  done

  # The shared MIME database built from the installed type maps *.tbx to it.
  cp -r "$prefix/share/mime" "$work/mime"
  update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
  grep -q '^[0-9]*:application/x-tabrix-parameters:\*\.tbx$' "$work/mime/globs2" ||
    fail "the MIME database does not map *.tbx to application/x-tabrix-parameters"
fi

# The installed tabrix-batch runs the installed engine on a copy of an installed example.
if [ "$engine" = 1 ]; then
  run="$work/run"
  mkdir "$run"
  cp "$prefix/share/doc/tabrix/examples/"* "$run/"
  status=0
  (cd "$run" && "$prefix/bin/tabrix-batch" --missing -1 --params PHOTOS.tbx --yes --run \
    PHOTOS.csv >"$work/summary.txt" 2>"$work/batch.err") || status=$?
  if [ "$status" -ne 0 ]; then
    fail "installed tabrix-batch --run exited $status: $(cat "$work/batch.err")"
  elif ! grep -q 'Landscape photos, spring survey' "$run/PHOTOS.out" ||
    grep -q '^Error' "$run/PHOTOS.out"; then
    fail "the report of the installed run is not a finished analysis of PHOTOS"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; installed tree:" >&2
  (cd "$prefix" && find . -type f | sort) >&2
  exit 1
fi
echo "installed layout, desktop entry, metadata, manual pages and a run: all good"
