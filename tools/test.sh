#!/usr/bin/env bash
# Installs what is missing, builds Zentaro with its tests and runs the whole suite
# headless (offscreen platform: no display, sound device or printer needed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
build="${ZENTARO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)"
