#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tabrix. Without a display it says so and
# shows how to run it under xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh"
bin="${TABRIX_BUILD_DIR:-$root/build}/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To see the window on a virtual display, run:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $bin/tabrix"
  exit 0
fi
exec "$bin/tabrix"
