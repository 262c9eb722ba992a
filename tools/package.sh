#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Zentaro into ./build (or $ZENTARO_BUILD_DIR) with CPack and
# prints its path on the last line. With --check it also runs lintian,
# desktop-file-validate and appstreamcli on it (the test suite's package_test does all
# that and starts the unpacked program as a new user).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=0
[ "${1:-}" = "--check" ] && check=1
bash "$root/tools/install-deps.sh" >&2
bash "$root/tools/build.sh" >&2
build="${ZENTARO_BUILD_DIR:-$root/build}"
(cd "$build" && cpack -G DEB) >&2
version=$(sed -n 's/^#define ZENTARO_VERSION "\(.*\)"$/\1/p' "$build/generated/buildinfo.h")
deb="$build/zentaro_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }
if [ $check = 1 ]; then
  lintian --fail-on error "$deb" >&2
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  dpkg-deb -x "$deb" "$tmp"
  desktop-file-validate "$tmp"/usr/share/applications/*.desktop >&2
  appstreamcli validate --no-net "$tmp"/usr/share/metainfo/*.metainfo.xml >&2
fi
echo "$deb"
