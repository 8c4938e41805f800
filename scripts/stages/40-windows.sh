#!/usr/bin/env bash
# The Windows build: core, command line, the desktop program yanzhou.exe and their tests,
# cross-compiled with mingw-w64 and run under Wine on a virtual X display with a window
# manager; result folders are exchanged with the Linux build of stage 10, through the command
# lines and through the Windows window; then the portable zip is made, unpacked into a fresh
# folder and started from there; the installer is built, installed over an older version,
# started as its Start-menu shortcut starts it and removed again.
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
# make folders with Chinese names, hence UTF-8.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all LANG=C.UTF-8 LC_ALL='' LC_CTYPE=''
# Neither .NET nor a web engine is wanted in the prefix, nor menu entries on this machine.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

# One virtual display with a window manager for every window of the leg: the desktop
# program's windows, stacked, focused and closed as on a desktop.
source scripts/gui/session.sh
cleanup() {
  wineserver -k 2> /dev/null || true
  stop_session
}
trap cleanup EXIT
start_session "$build/session.log"

# One server for the whole leg: started cold, every Windows process would cost seconds.
wineserver -p
if ! wineboot -i > "$build/wineboot.log" 2>&1; then
  cat "$build/wineboot.log" >&2
  exit 1
fi
# Wine has no Tahoma nor the Chinese fonts Windows links to it; a Debian CJK font stands in,
# so the windows show their Chinese texts as on Windows.
for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' SimSun 'Segoe UI'; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d 'WenQuanYi Micro Hei' /f > /dev/null 2>&1
done

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300

bash scripts/windows/window-checks.sh "$build" "$linux_cli"
bash scripts/windows/package.sh "$build"
bash scripts/windows/smoke-test.sh "$build"
bash scripts/windows/installer.sh "$build"
bash scripts/windows/installer-test.sh "$build"
