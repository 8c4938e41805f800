#!/usr/bin/env bash
# The Windows build: core, command line and core tests, cross-compiled with mingw-w64 and run
# under Wine; then result folders are exchanged with the Linux build of stage 10.
set -euo pipefail
build=build/windows
linux_cli="${YANZHOU_LINUX_CLI:-$PWD/build/linux/src/cli/yanzhou-cli}"  # from stage 10
# A server left behind by an interrupted run would hold on to the prefix about to be removed.
if [[ -d $build/wine-prefix ]]; then WINEPREFIX="$PWD/$build/wine-prefix" wineserver -k 2> /dev/null || true; fi
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake -DYANZHOU_LINUX_CLI="$linux_cli" -DYANZHOU_WERROR=ON
cmake --build "$build" --parallel "$(nproc)"
[[ -x $linux_cli ]] || { echo "the Linux build's yanzhou-cli is missing: $linux_cli" >&2; exit 1; }

# A Wine prefix of its own, made fresh with the build. Under the plain C locale Wine cannot
# make folders with Chinese names, hence UTF-8. No display: nothing here has a window.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all LANG=C.UTF-8 LC_ALL='' LC_CTYPE=''
# Neither .NET nor a web engine is wanted in the prefix, nor menu entries on this machine.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

# One server for the whole leg: started cold, every Windows process would cost seconds.
wineserver -p
trap 'wineserver -k || true' EXIT
if ! wineboot -i > "$build/wineboot.log" 2>&1; then
  cat "$build/wineboot.log" >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
