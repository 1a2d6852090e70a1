#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages needed to build and run the program (`run.sh`); with --tests,
# those needed to test it as well (`test.sh`). Does nothing when all of them are already there.
#
# One package a line, in the list of what needs it.
set -euo pipefail

# Building and running the program.
run_packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-qpa-plugins
  qt6-translations-l10n
  libgl-dev
  libx11-dev
  libsdl2-dev
  libsdl2-mixer-dev
  libzip-dev
  libvorbis-dev
  libespeak-ng-dev
  zlib1g-dev
  fonts-liberation
  fonts-dejavu-core
)

# Testing it: the test framework, the sanitizer runtime, the X and Wayland desktops and the
# tools that drive them, the package checks.
test_packages=(
  googletest
  libgtest-dev
  clang-14
  libclang-rt-14-dev
  xvfb
  xdotool
  x11-utils
  libxrandr2
  imagemagick
  zip
  unzip
  openbox
  tint2
  sway
  mutter
  xwayland
  wtype
  grim
  qt6-wayland
  dbus
  at-spi2-core
  python3
  python3-pyatspi
  strace
  util-linux
  dpkg-dev
  desktop-file-utils
  lintian
  appstream
  man-db
  groff
  fuse3
  python3-fusepy
)

packages=("${run_packages[@]}")
case ${1:-} in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
