#!/usr/bin/env bash
# Start-up time and peak memory of Zentaro against a minimal Qt Widgets window, both
# started on a private virtual X server (Xvfb, 1366x768).
#
#   tools/startup_time.sh [--fresh-home] [BUILD_DIR] [RUNS]      (defaults: build, 15)
#
# BUILD_DIR must hold the programs zentaro and tools/minimal_window (build them with
# RelWithDebInfo). Each program is started RUNS times, alternating, after one warm-up
# start each that is not counted. Time: from just before the program is executed until
# its window has been painted for the first time (the program prints a stamp then when
# ZENTARO_STARTUP_STAMP is set). Memory: the resident-set high-water mark (VmHWM) at that
# moment, which the stamp carries, and once more 1 s and 3 s later, when the work that
# waits for the first paint is done. Also read at the first paint: the processor time
# used so far (all threads; it varies far less than the time on a busy machine), and the
# shared libraries and font files mapped into the process. Medians are printed, with
# Zentaro's ratios to the window, and where Zentaro's start-up goes (the phases it stamps:
# main entered, application object, start screen built, all windows made).
#
# Zentaro runs from a temporary copy of the program beside a copy of the build's data
# folder whose Set.ini has FirstGuid=2, so that the first-use guide box stays away.
# --fresh-home: every start, of both programs, gets a new empty home folder (no caches or
# settings from earlier starts), and Zentaro a fresh copy of the program and data folder.
set -euo pipefail

fresh=0
if [ "${1:-}" = "--fresh-home" ]; then
  fresh=1
  shift
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-15}"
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

# A program folder in $1: the program and its data folder, the guide switched off.
make_program_folder() {
  local dir="$1"
  mkdir -p "$dir"
  cp "$program" "$dir/zentaro"
  cp -r "$build/Data" "$dir/Data"
  # The program's own small faces live beside it too (cmake/FontSubset.cmake).
  if [ -d "$build/fonts" ]; then cp -r "$build/fonts" "$dir/fonts"; fi
  # And the key sound's output module.
  if [ -f "$build/zentaro-sound.so" ]; then cp "$build/zentaro-sound.so" "$dir/"; fi
  local ini="$dir/Data/self/Set.ini"
  if grep -qi '^FirstGuid=' "$ini"; then
    sed -i 's/^[Ff][Ii][Rr][Ss][Tt][Gg][Uu][Ii][Dd]=.*/FirstGuid=2/' "$ini"
  else
    printf '[AppSet]\r\nFirstGuid=2\r\n' >>"$ini"
  fi
}
make_program_folder "$work/zentaro"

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

# Processor time used by process $1 so far, all threads, in milliseconds.
cpu_ms() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }'
}

# Shared libraries and font files mapped into process $1.
count_mapped() {
  awk '$6 ~ /\.so(\.[0-9]+)*$/ { libs[$6] = 1 }
       tolower($6) ~ /\.(ttf|ttc|otf|otc|pfb)$/ { fonts[$6] = 1 }
       END { printf "%d %d", length(libs), length(fonts) }' "/proc/$1/maps"
}

# One start of program $1 (zentaro or minimal). Prints "<milliseconds to first paint>
# <VmHWM at it, kB> <VmHWM 1 s later> <VmHWM 3 s later> <libraries> <fonts> <CPU ms>".
runs_started=0
start_once() {
  local which="$1" exe log="$work/run.log" start_file="$work/run.start"
  runs_started=$((runs_started + 1))
  local home=""
  if [ "$fresh" = 1 ]; then
    local run_dir="$work/run$runs_started"
    home="$run_dir/home"
    mkdir -p "$home"
    if [ "$which" = zentaro ]; then
      make_program_folder "$run_dir/program"
      exe="$run_dir/program/zentaro"
    else
      exe="$minimal"
    fi
  elif [ "$which" = zentaro ]; then
    exe="$work/zentaro/zentaro"
  else
    exe="$minimal"
  fi
  : >"$log"
  (
    if [ -n "$home" ]; then
      export HOME="$home"
      unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
    fi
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
  local mapped later3 later1 cpu
  cpu="$(cpu_ms "$pid")"
  mapped="$(count_mapped "$pid")"
  sleep 1
  later1="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
  sleep 2
  later3="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  [ "$fresh" = 1 ] && rm -rf "$work/run$runs_started"
  local painted hwm
  painted="$(awk '/^painted / {print $2; exit}' "$log")"
  hwm="$(awk '/^painted / {print $3; exit}' "$log")"
  # The phases Zentaro stamps on its way (ms after the exec; -1 for the window, which has none).
  local phases
  phases="$(awk -v a="$(cat "$start_file")" '
      /^phase / { t[$2] = ($3 - a) * 1000 }
      END { n = split("main application startscreen windows", k, " ")
            for (i = 1; i <= n; i++) printf " %.1f", (k[i] in t) ? t[k[i]] : -1 }' "$log")"
  awk -v a="$(cat "$start_file")" -v b="$painted" -v m="$hwm" -v l1="$later1" -v l3="$later3" -v c="$mapped" \
    -v p="$cpu" -v ph="$phases" 'BEGIN { printf "%.1f %d %d %d %s %s%s\n", (b - a) * 1000, m, l1, l3, c, p, ph }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
column_median() { cut -d' ' -f"$2" "$1" | median; }

start_once zentaro >/dev/null
start_once minimal >/dev/null
: >"$work/zentaro.txt"
: >"$work/minimal.txt"
for i in $(seq "$runs"); do
  start_once zentaro >>"$work/zentaro.txt"
  start_once minimal >>"$work/minimal.txt"
done

mode="data folder and home kept between starts"
[ "$fresh" = 1 ] && mode="fresh home folder (and data folder) for every start"
echo "runs: $runs each, $mode (display $DISPLAY)"
echo "zentaro times (ms):        $(cut -d' ' -f1 "$work/zentaro.txt" | tr '\n' ' ')"
echo "minimal_window times (ms): $(cut -d' ' -f1 "$work/minimal.txt" | tr '\n' ' ')"
z_ms="$(column_median "$work/zentaro.txt" 1)"
m_ms="$(column_median "$work/minimal.txt" 1)"
printf 'start-up to first paint, median: zentaro %.1f ms, minimal_window %.1f ms, ratio %.2f\n' \
  "$z_ms" "$m_ms" "$(awk -v a="$z_ms" -v b="$m_ms" 'BEGIN { print a / b }')"
mb_ratio() {
  local z m
  z="$(column_median "$work/zentaro.txt" "$1")"
  m="$(column_median "$work/minimal.txt" "$1")"
  awk -v a="$z" -v b="$m" 'BEGIN { printf "zentaro %.1f MB, minimal_window %.1f MB, ratio %.2f", a / 1024, b / 1024, a / b }'
}
z_cpu="$(column_median "$work/zentaro.txt" 7)"
m_cpu="$(column_median "$work/minimal.txt" 7)"
printf 'processor time to first paint, median: zentaro %.1f ms, minimal_window %.1f ms, ratio %.2f\n' \
  "$z_cpu" "$m_cpu" "$(awk -v a="$z_cpu" -v b="$m_cpu" 'BEGIN { print a / b }')"
echo "peak memory (VmHWM) at first paint, median: $(mb_ratio 2)"
echo "peak memory (VmHWM) 1 s later, median:      $(mb_ratio 3)"
echo "peak memory (VmHWM) 3 s later, median:      $(mb_ratio 4)"
echo "mapped at first paint, median: libraries zentaro $(column_median "$work/zentaro.txt" 5)," \
  "minimal_window $(column_median "$work/minimal.txt" 5);" \
  "font files zentaro $(column_median "$work/zentaro.txt" 6), minimal_window $(column_median "$work/minimal.txt" 6)"
# Where Zentaro's start-up goes: medians of the time from the exec to each stamp.
z_main="$(column_median "$work/zentaro.txt" 8)"
z_app="$(column_median "$work/zentaro.txt" 9)"
z_start="$(column_median "$work/zentaro.txt" 10)"
z_windows="$(column_median "$work/zentaro.txt" 11)"
awk -v m="$z_main" -v a="$z_app" -v s="$z_start" -v w="$z_windows" -v p="$z_ms" 'BEGIN {
  if (m < 0) { print "zentaro phases: no stamps (an older build)"; exit }
  printf "zentaro phases, median ms after the exec: main %.1f, application object %.1f, start screen built %.1f, all windows %.1f, first paint %.1f\n", m, a, s, w, p
  printf "zentaro phase lengths (ms): exec to main %.1f, application object %.1f, start screen %.1f, hidden windows %.1f, to the first paint %.1f\n", m, a - m, s - a, w - s, p - w }'
