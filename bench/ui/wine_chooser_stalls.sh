#!/usr/bin/env bash
# The longest stalls of the Windows program's folder chooser under Wine, on a virtual X
# display with a real window manager: ping_window pings the chooser while the script, from the
# keyboard alone, enters a folder of 50000 entries (49000 files, the two result files among
# them, and 1000 sub-folders), goes back up to its parent, and enters it again. The chooser
# is opened through 操作 → 解密 (F10, Right, Down, then Up round to the menu's last item,
# Enter); its directory list has the keyboard and stands on the starting folder, whose
# sub-folder "big" the letter b finds.
# Usage: bash bench/ui/wine_chooser_stalls.sh PATH/TO/yanzhou.exe [build folder, default build/linux]
set -euo pipefail
exe=$(realpath "$1")
ping_window=$PWD/${2:-build/linux}/bench/ui/ping_window
[[ -x $ping_window ]] || { echo "no $ping_window (build target ping_window)" >&2; exit 1; }
for tool in Xvfb openbox wine xdotool python3 import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all LANG=C.UTF-8
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1
openbox --sm-disable 2>/dev/null &
pids+=($!)
wineboot -i >/dev/null 2>&1 || true
# Wine's stand-ins for the Windows interface fonts hold no Chinese: link them to the system's
# CJK face, as a Chinese Windows links its fonts to SimSun.
cjk=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei:lang=zh-cn')
cjk_family=$(fc-match -f '%{family[0]}' 'WenQuanYi Micro Hei:lang=zh-cn')
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$face" /t REG_MULTI_SZ /d "$(basename "$cjk"),$cjk_family" /f >/dev/null 2>&1
done

mkdir -p "$work/run/picture" "$work/run/big"
cp picture/hy.bmp "$work/run/picture/"
python3 - "$work/run/big" <<'PY'
import os, sys
big = sys.argv[1]
for index in range(49000 - 2):
    open(os.path.join(big, f"f{index}"), "w").close()
for name in ("Data.dat", "Select.dat"):
    open(os.path.join(big, name), "w").close()
for index in range(1000):
    os.mkdir(os.path.join(big, f"d{index}"))
PY

(cd "$work/run" && wine "$exe" >/dev/null 2>&1) &
pids+=($!)
window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --name "砚舟加解密工具v1.0" 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.2
done
[[ -n $window ]] || { echo "the program's window did not appear" >&2; exit 1; }
sleep 3
xdotool windowactivate --sync "$window"
sleep 0.3
for key in F10 Right Down Up Return; do xdotool key "$key"; sleep 0.3; done
chooser=""
for _ in $(seq 1 50); do
  chooser=$(xdotool search --onlyvisible --name "请选择解密文件夹" 2>/dev/null | head -1 || true)
  [[ -n $chooser ]] && break
  sleep 0.2
done
[[ -n $chooser ]] || { echo "the chooser did not appear" >&2; exit 1; }
sleep 2
"$ping_window" "$chooser" 24 >"$work/trace.txt" &
ping=$!
sleep 2
xdotool key b Return          # at 2 s: into big; the recognition box is answered at 9 s
sleep 7
xdotool key Return
sleep 1
# YANZHOU_SHOTS=folder keeps a screenshot of the filled chooser.
[[ -n ${YANZHOU_SHOTS:-} ]] && import -window root "$YANZHOU_SHOTS/wine-chooser-big.png"
xdotool key Up Return         # at 10 s: back up to the starting folder
sleep 4
xdotool key b Return          # at 14 s: into big again
sleep 7
xdotool key Return
wait "$ping" || true
echo "== longest stall per half second"
cat "$work/trace.txt"
awk '
  / s / { t = $1; ms = $3
    if (t >= 2 && t < 9) enter = ms > enter ? ms : enter
    if (t >= 10 && t < 14) up = ms > up ? ms : up
    if (t >= 14 && t < 21) again = ms > again ? ms : again }
  END { printf "enter the folder of 50000 %d ms, back up %d ms, enter it again %d ms\n",
               enter, up, again }' "$work/trace.txt"
