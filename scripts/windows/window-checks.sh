#!/usr/bin/env bash
# Checks of the Windows desktop program that need more than its test run (stage 40 calls this
# under Wine, on its display):
# - its layout again on a 144 DPI screen, where every size and position is scaled by 1.5, and
#   its windows' places there and at 192 DPI, where the main window is larger than the screen;
# - result folders exchanged with the Linux program through the Windows window: a folder made
#   by Linux's yanzhou-cli is decrypted in the window, and one made in the window is decrypted
#   by Linux's yanzhou-cli.
#
# usage: window-checks.sh BUILD_FOLDER LINUX_CLI
set -euo pipefail
build=$1
linux_cli=$(realpath "$2")
tests=$PWD/$build/tests/windows-ui/windows_ui_tests.exe
source tests/crossplatform/wine_paths.sh

set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f > /dev/null 2>&1
}
set_dpi 144
trap 'set_dpi 96' EXIT
YANZHOU_EXPECTED_DPI=144 wine "$tests" --gtest_filter='*Layout*:*PictureWindow*:*Placement*'
# Twice the scale on the 1280 x 800 screen: the main window is larger than the screen.
set_dpi 192
YANZHOU_EXPECTED_DPI=192 wine "$tests" --gtest_filter='*Placement*'
set_dpi 96
trap - EXIT

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Letters, ideographs and the space come from the code tables; digits and the line break are
# stored raw, with the same bytes in every code page.
printf '砚舟加解密 yanzhou\n第二行 2026' > "$work/text.txt"
mkdir "$work/linux"
linux_folder=$(cd "$work/linux" && "$linux_cli" encrypt --quiet "$work/text.txt")
YANZHOU_LINUX_FOLDER=$(windows_path "$linux_folder") \
YANZHOU_LINUX_TEXT=$(windows_path "$work/text.txt") \
YANZHOU_WINDOWS_TEXT=$(windows_path "$work/text.txt") \
YANZHOU_WINDOWS_RESULT=$(windows_path "$work/from-windows") \
  wine "$tests" --gtest_filter='*Linux*'
[[ -f $work/from-windows/Data.dat ]] || { echo "the window left no result folder" >&2; exit 1; }
decrypted=$("$linux_cli" decrypt --quiet "$work/from-windows"; echo .)
expected=$(cat "$work/text.txt"; printf '\n.')
if [[ $decrypted != "$expected" ]]; then
  echo "the Linux program read the window's folder as: ${decrypted%.}" >&2
  exit 1
fi
echo "layout at 144 DPI, and result folders both ways between the Windows window and Linux"
