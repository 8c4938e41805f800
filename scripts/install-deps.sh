#!/usr/bin/env bash
# Installs every Debian package that building, running and testing yanzhou needs (Debian 12);
# as root, or through sudo.
set -euo pipefail

packages=(
  # build and core
  build-essential cmake ninja-build pkg-config python3 libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # desktop program
  qt6-base-dev libgl-dev fonts-noto-cjk
  # desktop tests and smoke test
  xvfb xauth x11-utils
  # the window's stall benchmarks: a window manager, an X client of their own, a driver
  openbox libx11-dev xdotool xclip imagemagick
  # sanitizers and fuzzing
  clang libclang-rt-14-dev
  # Windows build, tested under Wine
  g++-mingw-w64-x86-64 wine wine64
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
