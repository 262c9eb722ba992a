#!/usr/bin/env bash
# Installs everything Zentaro needs to build, run and test on Debian 12 (run as root).
# Skips the package manager when every package is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimedia6
  libqt6sql6-sqlite
  qml6-module-qtmultimedia
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libpugixml-dev libbenchmark-dev
  fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-wqy-zenhei fonts-wqy-microhei
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-apps imagemagick poppler-utils
  sox libsox-fmt-mp3 lame
  # 听算: Qt TextToSpeech (its header needs the QML integration header of
  # qt6-declarative-dev) reading through speech-dispatcher and espeak-ng's Mandarin.
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  xdg-utils
  # The Debian package (tools/package.sh) and its test: icons drawn from SVG, dependencies
  # computed by dpkg-shlibdeps, the package checks, dropping root for the started program.
  dpkg-dev librsvg2-bin lintian desktop-file-utils appstream util-linux
  # Key sound: the MP3 decoder's header (the library is opened at run time); a private
  # sound server with a null sink and its recorder for the test that listens to the keys.
  libmpg123-dev pulseaudio pulseaudio-utils
  # Qt's own Chinese translations of the standard dialogs and buttons.
  qt6-translations-l10n
  # The start screen's own small faces, cut out of the system faces at build time
  # (cmake/FontSubset.cmake); fontconfig's fc-match finds the faces to cut.
  python3-fonttools fontconfig
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
