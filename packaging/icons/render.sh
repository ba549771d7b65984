#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG sizes of the application icon from tabrix.svg (Debian: librsvg2-bin).
# The PNGs are committed, so a build needs no renderer; run this after editing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "tabrix-$size.png" tabrix.svg
done
