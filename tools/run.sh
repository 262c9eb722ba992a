#!/usr/bin/env bash
# Installs what is missing, builds Zentaro and starts it. Without a display the program
# runs under a virtual X server (xvfb-run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
build="${ZENTARO_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Zentaro under xvfb-run (a virtual screen of 1366x768)."
  exec xvfb-run -a -s "-screen 0 1366x768x24" "$build/zentaro"
fi
exec "$build/zentaro"
