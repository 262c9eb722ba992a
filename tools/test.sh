#!/usr/bin/env bash
# Installs what is missing, builds Zentaro with its tests and runs the whole suite
# headless (offscreen platform: no display, sound device or printer needed).
# Then builds the suite a second time with clang under AddressSanitizer and UBSan
# (./build-asan) and runs it again, stopping at the first report, leaks included, and
# replays the committed fuzzing corpora (tools/fuzz.sh --replay, in ./build-fuzz).
# ZENTARO_SANITIZERS=0 skips both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Let ccache share results between checkouts in different folders (CI clones afresh).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
build="${ZENTARO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j"$(nproc)")

if [ "${ZENTARO_SANITIZERS:-1}" = "0" ]; then
  exit 0
fi
asan="${ZENTARO_ASAN_BUILD_DIR:-$root/build-asan}"
CC=clang CXX=clang++ cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZENTARO_SANITIZE=ON -DZENTARO_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan" -j"$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
(cd "$asan" && ctest --output-on-failure -j"$(nproc)")

bash "$root/tools/fuzz.sh" --replay
