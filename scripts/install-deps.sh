#!/usr/bin/env bash
# Installs the Debian packages (Debian 12) that yanzhou needs, as root or through sudo:
#   --run  what building and running the programs need (the run command)
#   --all  that, and everything the tests need (the test command; the default)
set -euo pipefail

run_packages=(
  # build and core
  build-essential cmake ninja-build pkg-config libicu-dev
  # the passphrase seal: Argon2id and ChaCha20-Poly1305
  libgcrypt20-dev
  # desktop program: Qt, the X11 connection it sets window hints through, Chinese glyphs,
  # Qt's own Chinese texts
  qt6-base-dev libgl-dev libxcb1-dev fonts-noto-cjk qt6-translations-l10n
)
test_packages=(
  python3 libgtest-dev libgmock-dev libbenchmark-dev
  # desktop tests: a virtual display with a window manager, driven and looked at from outside
  xvfb xauth x11-utils openbox xdotool wmctrl imagemagick
  # the text boxes as a screen reader reads them: the accessibility bus and its Python client
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  # the window's stall benchmarks: an X client of their own, a clipboard driver
  libx11-dev xclip
  # the Debian package and its checks
  dpkg-dev lintian desktop-file-utils appstream
  # sanitizers and fuzzing
  clang libclang-rt-14-dev
  # Windows build, tested under Wine
  g++-mingw-w64-x86-64 wine wine64
  # the seal in the Windows programs, linked in whole
  libgcrypt-mingw-w64-dev libgpg-error-mingw-w64-dev
  # the Windows desktop program under Wine (with the window manager above): Chinese texts,
  # its unpacked zip
  fonts-wqy-microhei unzip
  # the text boxes' shaped scripts, drawn in both desktops' tests: Hebrew and Arabic (DejaVu),
  # Thai
  fonts-dejavu-core fonts-thai-tlwg
  # the Windows installer: built with wixl, its texts and dates set with msitools and olefile
  wixl msitools python3-olefile
  # a release built twice: what differs between the two, shown file by file
  diffoscope-minimal
)

case "${1:---all}" in
  --run) packages=("${run_packages[@]}") ;;
  --all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--run | --all]" >&2
    exit 2
    ;;
esac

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
