#!/usr/bin/env bash
# The longest stalls of the Windows program's text boxes under Wine, on a virtual X display
# with a real window manager: ping_window pings the program's window while the script pastes
# one line of 100000 Chinese characters into 源串 through the clipboard, leaves it focused for
# 5 s, then pastes 50 paragraphs of 1998 characters over it and leaves those 5 s; for a text
# of 3500 distinct characters and one of the whole table's; then the same with texts of words of
# scripts the memo shapes (Arabic, Hebrew, and both mixed with Chinese). YANZHOU_STALL_TEXTS
# picks some of common, table, arabic, hebrew and mixed. Encrypting and decrypting are not
# driven here.
# Usage: bash bench/ui/wine_memo_stalls.sh PATH/TO/yanzhou.exe [build folder, default build/linux]
# With YANZHOU_READER=PATH/TO/reader_listener.exe a screen reader's load runs beside the
# program: every accessibility event read back, value included (target reader_listener of the Windows build).
set -euo pipefail
exe=$(realpath "$1")
ping_window=$PWD/${2:-build/linux}/bench/ui/ping_window
[[ -x $ping_window ]] || { echo "no $ping_window (build target ping_window)" >&2; exit 1; }
for tool in Xvfb openbox wine xdotool xclip python3 import; do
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

# The same shapes as memo_stall_bench: distinct ideographs drawn at random, always the same.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
table = [chr(c) for c in range(0x4E00, 0x9FA6)]
for name, distinct in (("common", 3500), ("table", len(table))):
    rng = random.Random(11)
    alphabet = rng.sample(table, distinct)
    def characters(n):
        text = alphabet[:n] + [rng.choice(alphabet) for _ in range(max(0, n - len(alphabet)))]
        rng.shuffle(text)
        return "".join(text)
    open(f"{work}/{name}-line.txt", "w", encoding="utf-8").write(characters(100000))
    chars = characters(50 * 1998)
    open(f"{work}/{name}-paragraphs.txt", "w", encoding="utf-8").write(
        "\r\n".join(chars[i * 1998:(i + 1) * 1998] for i in range(50)))
# Scripts the memo shapes: words of two to seven letters, each from the next range in turn.
scripts = {"arabic": [(0x0627, 0x064A)], "hebrew": [(0x05D0, 0x05EA)],
           "mixed": [(0x4E00, 0x9FA5), (0x05D0, 0x05EA), (0x0627, 0x064A)]}
for name, ranges in scripts.items():
    rng = random.Random(7)
    def words(n):
        text, word = [], 0
        while len(text) < n:
            first, last = ranges[word % len(ranges)]
            text += [chr(rng.randint(first, last)) for _ in range(rng.randint(2, 7))] + [" "]
            word += 1
        return "".join(text[:n])
    open(f"{work}/{name}-line.txt", "w", encoding="utf-8").write(words(100000))
    chars = words(50 * 1998)
    open(f"{work}/{name}-paragraphs.txt", "w", encoding="utf-8").write(
        "\r\n".join(chars[i * 1998:(i + 1) * 1998] for i in range(50)))
PY

mkdir -p "$work/run/picture"
cp picture/hy.bmp "$work/run/picture/"
paste_file() {
  xclip -selection clipboard -i "$1"
  sleep 0.3
  xdotool key ctrl+a ctrl+v
}
reader=${YANZHOU_READER:+$(realpath "$YANZHOU_READER")}
for shape in ${YANZHOU_STALL_TEXTS:-common table arabic hebrew mixed}; do
  if [[ -n $reader ]]; then
    wine "$reader" >"$work/reader.txt" 2>&1 &
    pids+=($!)
  fi
  (cd "$work/run" && wine "$exe" >/dev/null 2>&1) &
  pids+=($!)
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "砚舟加解密工具v1.0" 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    sleep 0.2
  done
  [[ -n $window ]] || { echo "the program's window did not appear" >&2; exit 1; }
  sleep 3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 200)) $((Y + 200)) click 1
  "$ping_window" "$window" 20 >"$work/$shape-trace.txt" &
  ping=$!
  sleep 2
  paste_file "$work/$shape-line.txt"       # at 2 s
  sleep 8
  # YANZHOU_SHOTS=folder keeps a screenshot of the window with each text.
  [[ -n ${YANZHOU_SHOTS:-} ]] && import -window root "$YANZHOU_SHOTS/$shape-line.png"
  paste_file "$work/$shape-paragraphs.txt" # at 10 s
  wait "$ping" || true
  [[ -n ${YANZHOU_SHOTS:-} ]] && import -window root "$YANZHOU_SHOTS/$shape-paragraphs.png"
  xdotool key alt+F4 2>/dev/null || true
  sleep 1
  [[ -n $reader ]] && tail -n 1 "$work/reader.txt"
  wineserver -k 2>/dev/null || true
  echo "== $shape: longest stall per half second"
  cat "$work/$shape-trace.txt"
  awk -v shape="$shape" '
    / s / { t = $1; ms = $3
      if (t >= 2 && t < 5) paste = ms > paste ? ms : paste
      if (t >= 5 && t < 10) idle = ms > idle ? ms : idle
      if (t >= 10 && t < 13) paragraphs = ms > paragraphs ? ms : paragraphs
      if (t >= 13 && t < 18) idle2 = ms > idle2 ? ms : idle2 }
    END { printf "%s: paste line %d ms, idle %d ms, paste paragraphs %d ms, idle %d ms\n",
                 shape, paste, idle, paragraphs, idle2 }' "$work/$shape-trace.txt"
done
