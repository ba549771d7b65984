#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# setup-deps.sh [--programs]: installs what building and testing Tabrix needs on Debian 12
# (as root, or through sudo). With --programs, only what building and running the three
# programs needs (scripts/run-tabrix.sh): no test framework, browser or checker.
set -euo pipefail
# The three programs: compiler, Qt 6, the engine's libraries, the system's BLAS and LAPACK
# (OpenBLAS), dpkg-buildflags for the hardening flags, Xvfb for a window without a display, and
# the DejaVu fonts the charts and the PDF name, and Qt's translation tools (lrelease builds the
# window's languages; lupdate collects their texts) with Qt's own translations.
packages=(cmake g++ make qt6-base-dev qt6-svg-dev libgl-dev libeigen3-dev libzip-dev
          libpugixml-dev libexpat1-dev libboost-math-dev nlohmann-json3-dev libopenblas-dev dpkg-dev
          xvfb xauth fonts-dejavu-core qt6-l10n-tools qt6-translations-l10n)
if [ "${1:-}" != "--programs" ]; then
  # The tests, benchmarks and fuzzing; the checks of the installed files and the packages.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
             python3-openpyxl python3-odf desktop-file-utils appstream shared-mime-info
             groff-base chromium poppler-utils lintian)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
