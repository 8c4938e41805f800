#!/usr/bin/env bash
# The real desktop program on a virtual display with a real window manager, seen as a user
# sees it: its windows, which of them stand above which after clicks, the taskbar, the boxes
# and their Chinese button, and the window the keyboard goes back to when a box closes.
# Usage: window-checks.sh PROGRAM [SCREENSHOT_FOLDER]
set -euo pipefail
program=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"

use_fresh_program_folder

shot() {
  if [[ -n $shots ]]; then import -window root "$shots/$1.png"; fi
}
boxes_logged() {
  grep -c ' box |' "$work/program.log" || true
}
# Answers the worker's boxes with Return until the log holds $2 worker boxes whose text begins
# with $1 and no box is left; gives up after 30 s.
answer_worker_boxes() {
  local text=$1 count=$2
  for _ in $(seq 1 60); do
    [[ $(grep -c "^yanzhou.boxes: worker box | yanzhou | $text" "$work/program.log") -ge $count ]] &&
      ! window_shown yanzhou && return 0
    if window_shown yanzhou; then
      xdotool windowactivate --sync "$(window_id yanzhou)" key Return
    fi
    sleep 0.5
  done
  return 1
}

start_session "$work/session.log"
cd "$work"
LANG=C.UTF-8 QT_LOGGING_RULES="yanzhou.boxes.info=true" "$program" >"$work/program.log" 2>&1 &
program_pid=$!

main_title=砚舟加解密工具v1.0
chooser_ok=(227 238)  # the middle of the chooser's 确定
wait_for window_shown "$main_title" || fail "the main window $main_title did not appear"
main=$(window_id "$main_title")
wait_for bash -c "xwininfo -root -tree | grep -q ' 320x240+'" || fail "no 320x240 picture window"
for folder in CrypteResult/StrCrypte CrypteResult/FileCrypte CrypteResult/DirectoryCrypte; do
  [[ -d $folder ]] || fail "start-up did not make $folder"
done
sleep 0.5
[[ $(boxes_logged) -eq 0 ]] || fail "a box at start: $(cat "$work/program.log")"
read -r _ height < <(xwininfo -id "$main" | awk '/Height:/ {print 0, $2}')
menu_bar=$((height - 468))

# Type into 源串 and choose 加密: the worker's first box comes once the code numbers are made.
click_in "$main" 200 $((menu_bar + 200))
xdotool type --delay 30 'hello'
menu_command "$main" 1 0
wait_for window_shown yanzhou || fail "no worker box after 加密"
box=$(window_id yanzhou)
grep -q '^yanzhou.boxes: worker box | yanzhou | 随机码表生成了：20983个随机值，请等待加密完成 | 确定$' \
  "$work/program.log" || fail "the worker box or its button: $(cat "$work/program.log")"
echo "worker box $box is up, its button reads 确定"

# A click on the main window, away from the box: the box stays above it.
click_in "$main" 790 $((menu_bar + 20))
sleep 0.5
is_active "$main" || fail "the click did not activate the main window"
stands_above "$box" "$main" || fail "the worker box went behind the main window"
echo "after a click on the main window the worker box is still above it"

# A second box while the first is open stands offset from it.
menu_command "$main" 2 0
wait_for window_shown 关于砚舟 || fail "作者 did not open the About box"
about=$(window_id 关于砚舟)
sleep 0.3
read -r bx by < <(client_origin "$box")
read -r ax ay < <(client_origin "$about")
[[ $((ax - bx)) -eq 24 && $((ay - by)) -eq 24 ]] ||
  fail "the second box is at $ax,$ay, the first at $bx,$by"
echo "a second box opens offset by 24,24 from the first"
shot boxes-above-the-window
xdotool windowactivate --sync "$about" key Return
wait_for bash -c "! xdotool search --name '^关于砚舟\$'" || fail "the About box did not close"

# 解密 opens the chooser; a click on the main window leaves it and the box above.
last_menu_command "$main" 1
wait_for window_shown 请选择解密文件夹 || fail "解密 did not show the chooser"
chooser=$(window_id 请选择解密文件夹)
sleep 0.5
click_in "$main" 790 $((menu_bar + 20))
sleep 0.5
is_active "$main" || fail "the click did not activate the main window"
stands_above "$chooser" "$main" || fail "the chooser went behind the main window"
stands_above "$box" "$main" || fail "the worker box went behind the main window"
echo "after a click on the main window the chooser and the box are still above it"

# Only the main window is in the taskbar: picture window, chooser and box stay out of it.
taskbar=$(taskbar_windows)
[[ $taskbar == "$main" ]] || fail "taskbar windows: $taskbar (main window $main)"
echo "only the main window is in the taskbar ($(ids_of _NET_CLIENT_LIST | wc -l) windows managed)"

# 解密 brings a chooser that is behind or minimised to the front. Openbox minimises a window
# together with the window that owns it, so the chooser is restored with the main window, as
# a taskbar click does; where a window manager minimises the chooser alone, 解密 restores it.
xdotool windowminimize "$chooser"
wait_for bash -c "xprop -id $chooser WM_STATE | grep -q Iconic" || fail "the chooser was not minimised"
if [[ $(wm_state "$main") == Iconic ]]; then
  xdotool windowactivate "$main"
  wait_for bash -c "xprop -id $main WM_STATE | grep -q Normal" || fail "the main window came not back"
else
  last_menu_command "$main" 1
fi
wait_for bash -c "xprop -id $chooser WM_STATE | grep -q Normal" || fail "the chooser stayed minimised"
click_in "$main" 790 $((menu_bar + 20))
sleep 0.3
last_menu_command "$main" 1
wait_for is_active "$chooser" ||
  fail "解密 did not bring the chooser to the front"
stands_above "$chooser" "$main" || fail "the chooser is behind the main window"
echo "minimised and restored, the chooser is above the main window; 解密 brings it to the front"
shot chooser-in-front

answer_worker_boxes 加密完成 1 || fail "the encryption did not finish: $(cat "$work/program.log")"
[[ -f CrypteResult/StrCrypte/Result_1/Select.dat ]] || fail "no result folder"
echo "the encryption wrote CrypteResult/StrCrypte/Result_1"

# 口令加密… seals the text into Result_2. In the chooser, still open, the keyboard walks into it
# (type-ahead and Return); cancelling the passphrase box that 确定 opens gives the keyboard back
# to the chooser, not to the main window that owns the box.
menu_command "$main" 1 1
wait_for window_shown 口令加密 || fail "no passphrase box after 口令加密…"
xdotool type --delay 30 'yanzhou'
xdotool key Tab
xdotool type --delay 30 'yanzhou'
xdotool key Return
answer_worker_boxes 加密完成 2 || fail "the sealing did not finish: $(cat "$work/program.log")"
[[ -f CrypteResult/StrCrypte/Result_2/Sealed.dat ]] || fail "口令加密… sealed no Result_2"
last_menu_command "$main" 1
wait_for is_active "$chooser" || fail "解密 did not bring the chooser to the front"
for step in CrypteResult StrCrypte Result_2; do
  sleep 0.5
  xdotool type --delay 30 "$step"
  xdotool key Return
done
wait_for grep -q ' box | .*你打开了口令加密文件存放目录' "$work/program.log" ||
  fail "the chooser did not recognise the sealed folder: $(cat "$work/program.log")"
xdotool windowactivate --sync "$(window_id yanzhou)" key Return
wait_for window_gone yanzhou || fail "the recognition box did not close"
click_in "$chooser" "${chooser_ok[@]}"
wait_for window_shown 口令解密 || fail "确定 on the sealed folder asked for no passphrase"
shot passphrase-box-over-the-chooser
xdotool key Escape
wait_for window_gone 口令解密 || fail "Esc did not close the passphrase box"
wait_for is_active "$chooser" ||
  fail "the keyboard went to window $(active_window), not to the chooser $chooser"
shot chooser-after-the-passphrase-box
echo "cancelled, the passphrase box gives the keyboard back to the chooser"

# 确定 again, and the passphrase: the chooser goes, the worker's boxes bring the text back into
# 解密串, and the keyboard is back in the main window.
click_in "$chooser" "${chooser_ok[@]}"
wait_for window_shown 口令解密 || fail "确定 asked for no passphrase the second time"
xdotool type --delay 30 'yanzhou'
xdotool key Return
answer_worker_boxes 解密成功！ 1 || fail "the sealed folder was not decrypted: $(cat "$work/program.log")"
wait_for window_gone 请选择解密文件夹 || fail "the chooser stayed after the decryption"
wait_for is_active "$main" ||
  fail "the keyboard went to window $(active_window), not back to the main window $main"
shot sealed-folder-decrypted
echo "the sealed folder, opened from the chooser with its passphrase, was decrypted; the main window has the keyboard"

# 文件 → 关闭软件 ends the program.
menu_command "$main" 0 1
wait_for bash -c "! kill -0 $program_pid" || fail "关闭软件 did not end the program"
wait "$program_pid" || true
program_pid=""
echo "the program showed its windows as a user sees them and ended"
