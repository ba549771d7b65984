#!/usr/bin/env bash
# Installs what building and testing Tabrix needs on Debian 12 (as root, or through sudo).
set -euo pipefail
packages=(cmake g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev libeigen3-dev
          libbenchmark-dev xvfb xauth clang libclang-rt-14-dev libzip-dev libpugixml-dev
          python3-openpyxl python3-odf libboost-math-dev nlohmann-json3-dev libopenblas-dev
          desktop-file-utils appstream shared-mime-info groff-base dpkg-dev
          qt6-svg-dev chromium poppler-utils)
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
