#!/usr/bin/env bash
# Installs everything the program, its tests and its benchmarks need on Debian 12.
# Safe to run again: it only installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

DEB_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-multimedia-dev qt6-webengine-dev qt6-l10n-tools
  libqt6sql6-sqlite libqt6svg6
  libfluidsynth-dev timgm6mb-soundfont
  # Music is decoded by GStreamer: WAV, FLAC, MP3 and M4A containers by plugins-good, Ogg Vorbis by
  # plugins-base, WMA files by plugins-ugly; the WMA and AAC codecs by libav.
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
  fonts-noto-cjk fonts-wqy-microhei
  qt6-image-formats-plugins
  xvfb xauth pulseaudio libfreexl-dev python3-xlrd libbenchmark-dev
  sqlite3 libsqlite3-dev clang libclang-rt-14-dev clang-format
  # The tests make their music files with GStreamer's encoders, and MP3s as most people have them
  # (with a LAME tag) with lame.
  gstreamer1.0-tools lame
  libxcb1-dev
  poppler-utils
  zlib1g-dev liblzma-dev
  qt6-translations-l10n
  python3 python3-fonttools
  xcompmgr
)

# Node.js may come from elsewhere with its own npm; Debian's npm conflicts with such a nodejs.
if ! command -v npm >/dev/null 2>&1; then
  DEB_PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${DEB_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Flash player for the winning animations comes from npm, pinned in package-lock.json.
if [ -f package.json ]; then
  if [ ! -d node_modules/@ruffle-rs/ruffle ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
  fi
fi
