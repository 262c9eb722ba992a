#!/usr/bin/env bash
# Font files the start screen alone has mapped at its first paint, with the system faces
# and with the program's own small faces (platform/ownfaces.h), and the two screens
# compared pixel for pixel. Runs on a private Xvfb (1366x768), each start with a fresh home
# folder, the two ways taking turns.
#
#   tools/startscreen_fonts.sh [BUILD_DIR] [RUNS] [SHOT_DIR]      (defaults: build, 5, none)
#
# BUILD_DIR must hold startscreen_probe, fonts/ and Data/ (a normal build). SHOT_DIR, when
# given, receives the two screens of the first run and the picture of their differences.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-5}"
shots="${3:-}"
probe="$build/startscreen_probe"
[ -x "$probe" ] || { echo "missing $probe: build it first" >&2; exit 1; }
for tool in Xvfb compare awk; do
  command -v "$tool" >/dev/null || { echo "missing $tool (tools/install-deps.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The program folder: the build's data folder, first-use guide off.
mkdir -p "$work/program"
cp -r "$build/Data" "$work/program/Data"
sed -i 's/^[Ff][Ii][Rr][Ss][Tt][Gg][Uu][Ii][Dd]=.*/FirstGuid=2/' "$work/program/Data/self/Set.ini"

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb

# One start: $1 is the name of the way, the rest the probe's options. Appends
# "<files> <kB> <processor ms> <peak kB>" to $work/<name>.txt and keeps the file list and the screen of the first run.
start_once() {
  local name="$1" run="$2"
  shift 2
  local home="$work/home"
  rm -rf "$home" && mkdir -p "$home"
  HOME="$home" XDG_CACHE_HOME="" XDG_CONFIG_HOME="" XDG_DATA_HOME="" \
    "$probe" "$work/program" "$@" --shot "$work/$name-$run.png" >"$work/$name.out" 2>/dev/null
  awk '/^fonts / { f = $2 " " $3 } /^cpu_ms / { c = $2 } /^hwm_kb / { h = $2 } END { print f, c, h }' "$work/$name.out" >>"$work/$name.txt"
  [ "$run" = 1 ] && grep '^font ' "$work/$name.out" >"$work/$name.files"
  return 0
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for i in $(seq "$runs"); do
  start_once system "$i"
  start_once own "$i" --own-faces --default-face
done

for name in system own; do
  files="$(cut -d' ' -f1 "$work/$name.txt" | median)"
  kb="$(cut -d' ' -f2 "$work/$name.txt" | median)"
  cpu="$(cut -d' ' -f3 "$work/$name.txt" | median)"
  hwm="$(cut -d' ' -f4 "$work/$name.txt" | median)"
  printf '%-7s font files %s, resident %s kB; at first paint: processor time %s ms, peak memory %s kB (medians of %s)\n' \
    "$name" "$files" "$kb" "$cpu" "$hwm" "$runs"
  awk '{ printf "          %6d kB  %s\n", $2, $3 }' "$work/$name.files"
done
# The own faces are read into memory, not mapped: they do not show among the mappings.
own_kb="$(du -k -c "$build"/fonts/* 2>/dev/null | awk 'END { print $1 }')"
echo "own     and ${own_kb:-0} kB read from $build/fonts into memory"

differing="$(compare -metric AE "$work/system-1.png" "$work/own-1.png" "$work/difference.png" 2>&1 || true)"
echo "pixels differing between the two start screens: $differing"
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$work/system-1.png" "$shots/startscreen_system_faces.png"
  cp "$work/own-1.png" "$shots/startscreen_own_faces.png"
  cp "$work/difference.png" "$shots/startscreen_faces_difference.png"
  echo "screens in $shots"
fi
