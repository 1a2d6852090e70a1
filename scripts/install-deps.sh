#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the program.
# Does nothing when all of them are already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libsdl2-dev libsdl2-mixer-dev libzip-dev zlib1g-dev zip
  googletest libgtest-dev
  xvfb xdotool imagemagick x11-utils libx11-dev
  clang-14 libclang-rt-14-dev
  fonts-liberation fonts-dejavu-core
  dpkg-dev desktop-file-utils lintian appstream man-db groff
  dbus at-spi2-core python3 python3-pyatspi strace
  openbox tint2 libxrandr2 sway wtype grim qt6-wayland util-linux
  fuse3 python3-fusepy
)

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
