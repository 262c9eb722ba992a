#!/usr/bin/env bash
# Start-up time and peak memory of Zentaro against a minimal Qt Widgets window, both
# started on a private virtual X server (Xvfb, 1366x768).
#
#   tools/startup_time.sh [BUILD_DIR] [RUNS]      (defaults: build, 9)
#
# BUILD_DIR must hold the programs zentaro and tools/minimal_window (build them with
# RelWithDebInfo). Each program is started RUNS times, alternating, after one warm-up
# start each that is not counted. Time: from just before the program is executed until
# its window has been painted for the first time (the program prints a stamp then when
# ZENTARO_STARTUP_STAMP is set). Memory: the resident-set high-water mark (VmHWM) at that
# moment, which the stamp carries, and once more one second later, when the work that
# waits for the first paint (Zentaro's key-sound check) is done. Medians are printed,
# with Zentaro's ratios to the window.
#
# Zentaro runs from a temporary copy of the program beside a copy of the build's data
# folder whose Set.ini has FirstGuid=2, so that the first-use guide box stays away.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-9}"
program="$build/zentaro"
minimal="$build/tools/minimal_window"
for f in "$program" "$minimal"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done
for tool in Xvfb awk; do
  command -v "$tool" >/dev/null || { echo "missing $tool (tools/install-deps.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The program folder: the program and its data folder, the guide switched off.
mkdir -p "$work/zentaro"
cp "$program" "$work/zentaro/zentaro"
cp -r "$build/Data" "$work/zentaro/Data"
ini="$work/zentaro/Data/self/Set.ini"
if grep -qi '^FirstGuid=' "$ini"; then
  sed -i 's/^[Ff][Ii][Rr][Ss][Tt][Gg][Uu][Ii][Dd]=.*/FirstGuid=2/' "$ini"
else
  printf '[AppSet]\r\nFirstGuid=2\r\n' >>"$ini"
fi

# A private X server on a free display number.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export ZENTARO_STARTUP_STAMP=1

# One start: prints "<milliseconds to first paint> <VmHWM at it, kB> <VmHWM 1 s later, kB>".
start_once() {
  local exe="$1" log="$work/run.log" start_file="$work/run.start"
  : >"$log"
  (
    echo "$EPOCHREALTIME" >"$start_file"
    exec "$exe"
  ) 2>"$log" >/dev/null &
  local pid=$! waited=0
  until grep -q '^painted ' "$log"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -gt 3000 ]; then
      echo "$exe never painted its window (a message box at start?):" >&2
      cat "$log" >&2
      kill "$pid" 2>/dev/null || true
      exit 1
    fi
    sleep 0.005
    waited=$((waited + 1))
  done
  sleep 1
  local later
  later="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  local painted hwm
  painted="$(awk '/^painted / {print $2; exit}' "$log")"
  hwm="$(awk '/^painted / {print $3; exit}' "$log")"
  awk -v a="$(cat "$start_file")" -v b="$painted" -v m="$hwm" -v l="$later" \
    'BEGIN { printf "%.1f %d %d\n", (b - a) * 1000, m, l }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

start_once "$work/zentaro/zentaro" >/dev/null
start_once "$minimal" >/dev/null
: >"$work/zentaro.txt"
: >"$work/minimal.txt"
for i in $(seq "$runs"); do
  start_once "$work/zentaro/zentaro" >>"$work/zentaro.txt"
  start_once "$minimal" >>"$work/minimal.txt"
done

z_ms="$(cut -d' ' -f1 "$work/zentaro.txt" | median)"
z_kb="$(cut -d' ' -f2 "$work/zentaro.txt" | median)"
z_later="$(cut -d' ' -f3 "$work/zentaro.txt" | median)"
m_ms="$(cut -d' ' -f1 "$work/minimal.txt" | median)"
m_kb="$(cut -d' ' -f2 "$work/minimal.txt" | median)"
m_later="$(cut -d' ' -f3 "$work/minimal.txt" | median)"
echo "runs: $runs each (display $DISPLAY)"
echo "zentaro times (ms):        $(cut -d' ' -f1 "$work/zentaro.txt" | tr '\n' ' ')"
echo "minimal_window times (ms): $(cut -d' ' -f1 "$work/minimal.txt" | tr '\n' ' ')"
printf 'start-up to first paint, median: zentaro %.1f ms, minimal_window %.1f ms, ratio %.2f\n' \
  "$z_ms" "$m_ms" "$(awk -v a="$z_ms" -v b="$m_ms" 'BEGIN { print a / b }')"
mb_ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "zentaro %.1f MB, minimal_window %.1f MB, ratio %.2f", a / 1024, b / 1024, a / b }'
}
echo "peak memory (VmHWM) at first paint, median: $(mb_ratio "$z_kb" "$m_kb")"
echo "peak memory (VmHWM) 1 s later, median:      $(mb_ratio "$z_later" "$m_later")"
