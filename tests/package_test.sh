#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program as a new user meets it. Builds the Debian package from a build
# folder, checks it with lintian, desktop-file-validate and appstreamcli, unpacks it into a
# temporary root (dpkg-deb -x) and starts the unpacked program as a user who is not root,
# with an empty home, on a private Xvfb:
#   - the first start makes the user's own data folder from the shipped one, sample papers
#     included, and the start screen is painted (ZENTARO_STARTUP_STAMP) and writes to it;
#   - a second start keeps the changed settings file, and a deleted sample stays deleted;
#   - a folder given with --data is used instead, a read-only one is refused by name, and a
#     copied program folder with its Data beside it is used as it is;
#   - --help and --version answer without a display.
# Run as root (as CI does), the program runs as "nobody" through setpriv.
# Exits 77 (skipped) with the reason when a tool is missing.
#
# Usage: package_test.sh BUILD_DIR
# ZENTARO_TEST_DISPLAY=:N uses that display number instead of the first free one;
# ZENTARO_SHOTS_DIR=DIR keeps a screenshot of each start there.
set -euo pipefail

build=$(cd "$1" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*"
  for log in "${work:-/nonexistent}"/*.log; do
    [[ -f $log ]] && { echo "--- $(basename "$log")"; tail -n 40 "$log"; }
  done
  exit 1
}
step() { echo "== $*"; }

for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli Xvfb; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (bash tools/install-deps.sh installs it)"
done
run_as=()
user=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null || skip "setpriv is missing: cannot start the program as a user"
  id nobody >/dev/null 2>&1 || skip "there is no user 'nobody' to start the program as"
  run_as=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
  user=nobody
fi

work=$(mktemp -d /tmp/zentaro-package-test.XXXXXX)
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

# ---- The package and its checks
step "cpack"
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || fail "cpack could not build the package"
deb=$(ls "$work"/pkg/*.deb)
echo "$deb"

step "lintian"
lintian_ok=1
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_ok=0
grep -v 'running with root privileges' "$work/lintian.log" || true
[[ $lintian_ok -eq 1 ]] || fail "lintian finds errors"

root="$work/root"
dpkg-deb -x "$deb" "$root"
step "desktop-file-validate, appstreamcli"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
grep -q '^Categories=Education;Math;$' "$root"/usr/share/applications/*.desktop || fail "the menu categories"
[[ -f $root/usr/share/icons/hicolor/48x48/apps/zentaro.png ]] || fail "no 48x48 icon"
[[ -f $root/usr/share/man/man1/zentaro.1.gz ]] || fail "no manual page"

program="$root/usr/bin/zentaro"
shipped="$root/usr/share/zentaro/Data"
samples=$(find "$shipped/ShiJuan" -name '*.tpz' | wc -l)
[[ $samples -gt 0 ]] || fail "the package ships no sample papers"

# ---- Without a display
step "--help, --version"
env -i PATH=/usr/bin:/bin HOME="$work" "${run_as[@]}" "$program" --help >"$work/help.log" 2>&1 \
  || fail "--help failed"
grep -q -- '--data <DIR>' "$work/help.log" || fail "--help does not list --data"
env -i PATH=/usr/bin:/bin HOME="$work" "${run_as[@]}" "$program" --version >"$work/version.log" 2>&1 \
  || fail "--version failed"
grep -Eq '^zentaro [0-9]+\.[0-9]+' "$work/version.log" || fail "--version: $(head -n1 "$work/version.log")"

# ---- A display of our own
step "Xvfb"
if [[ -n ${ZENTARO_TEST_DISPLAY:-} ]]; then
  display=$ZENTARO_TEST_DISPLAY
  Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
else
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -ac 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || fail "Xvfb did not start"
  display=":$(head -n1 "$work/display")"
fi
sleep 0.5
kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start on $display"

home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
[[ $user == nobody ]] && chown nobody: "$home" "$work/runtime"
own="$home/.local/share/Zentaro/Data"

# Starts the program (or a copy) with the given arguments; waits for its first paint, or for
# `until` in its error output; leaves it running as $program_pid.
start() {
  local name=$1 exe=$2 until=$3
  shift 3
  env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime" \
    ZENTARO_STARTUP_STAMP=1 "${run_as[@]}" "$exe" "$@" >"$work/$name.out.log" 2>"$work/$name.log" &
  program_pid=$!
  for _ in $(seq 300); do
    grep -q -- "$until" "$work/$name.log" 2>/dev/null && break
    kill -0 "$program_pid" 2>/dev/null || fail "$name: the program ended before '$until'"
    sleep 0.1
  done
  grep -q -- "$until" "$work/$name.log" || fail "$name: no '$until' within 30 s"
  if [[ -n ${ZENTARO_SHOTS_DIR:-} ]] && command -v import >/dev/null; then
    sleep 1
    import -display "$display" -window root "$ZENTARO_SHOTS_DIR/package-$name.png" || true
  fi
}
stop() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}
# The first-use marker the start screen writes on its first start, whatever its letter case.
guide_shown() { grep -qi '^firstguid=2' "$1/self/Set.ini"; }

step "first start: the user's own data folder is made"
start first "$program" painted
stop
[[ -f $own/self/Set.ini ]] || fail "no settings file in $own"
[[ $(find "$own/ShiJuan" -name '*.tpz' | wc -l) -eq $samples ]] || fail "the samples were not copied"
while IFS= read -r -d '' file; do
  cmp -s "$shipped/$file" "$own/$file" || fail "$file differs from the shipped one"
done < <(cd "$shipped" && find . -type f ! -name Set.ini -print0)
guide_shown "$own" || fail "the start screen did not write to the user's own settings"
[[ $(stat -c %U "$own/self/Set.ini") == "$user" ]] || fail "the settings file does not belong to $user"
[[ -z $(find "$home/.local/share/Zentaro" -maxdepth 1 -name 'Data.*') ]] || fail "a temporary folder was left"

step "second start: the user's changes are kept"
sed -i 's/^AppName=.*/AppName=我的口算/' "$own/self/Set.ini"
echo "; changed by hand" >>"$own/self/Set.ini"
deleted=$(find "$own/ShiJuan" -name '*.tpz' | head -n1)
rm "$deleted"
start second "$program" painted
stop
grep -q '^AppName=我的口算' "$own/self/Set.ini" || fail "the changed title was overwritten"
grep -q '^; changed by hand' "$own/self/Set.ini" || fail "the settings file was replaced"
[[ ! -e $deleted ]] || fail "a deleted sample paper came back"

step "--data: a folder of its own, letter case as from Windows"
usb="$work/usb"
mkdir -p "$usb"
cp -r "$shipped" "$usb/DATA"
[[ $user == nobody ]] && chown -R nobody: "$usb"
before=$(md5sum "$own/self/Set.ini")
start data "$program" painted --data "$usb"
stop
guide_shown "$usb/DATA" || fail "--data: the start screen did not use $usb/DATA"
[[ $(md5sum "$own/self/Set.ini") == "$before" ]] || fail "--data: the user's own folder was touched"

step "--data: a folder the user may not write is refused by name"
locked="$work/locked"
cp -r "$shipped" "$locked"
chmod -R a-w "$locked"
start locked "$program" "数据文件夹不能写入" --data "$locked"
stop
grep -qF "$locked" "$work/locked.log" || fail "the message does not name $locked"
chmod -R u+w "$locked"

step "a copied program folder uses the Data beside it"
portable="$work/portable"
mkdir -p "$portable"
cp "$program" "$portable/zentaro"
cp -r "$shipped" "$portable/Data"
[[ $user == nobody ]] && chown -R nobody: "$portable"
start portable "$portable/zentaro" painted
stop
guide_shown "$portable/Data" || fail "the copied program did not use the Data beside it"
[[ $(md5sum "$own/self/Set.ini") == "$before" ]] || fail "the copied program touched the user's own folder"

echo "PASSED: $deb installs, starts for a new user and keeps the user's data"
