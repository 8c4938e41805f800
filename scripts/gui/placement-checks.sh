#!/usr/bin/env bash
# Where the real desktop program's windows stand on a 1280 x 800 virtual display with a real
# window manager, at scale 1 and at scale 2 (where the main window is larger than the screen):
# each window's frame lies wholly on the screen, or starts at its top-left corner where it is
# larger, so the title bar and the menu stay within reach. The chooser is opened once its
# main window has been dragged into the screen's bottom-right corner.
# Usage: placement-checks.sh PROGRAM [SCREENSHOT_FOLDER]
set -euo pipefail
program=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"

use_fresh_program_folder

# The frame's rectangle on the screen: "left top width height".
frame_of() {
  local x y width height left right top bottom
  read -r x y < <(client_origin "$1")
  read -r width height < <(xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ',')
  echo $((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))
}

# Along each axis: inside the screen where the frame fits it, else from the screen's edge.
expect_on_screen() {
  local name=$1 left top width height
  read -r left top width height < <(frame_of "$2")
  echo "$name: frame ${width}x${height} at $left,$top"
  if ((width <= 1280)); then
    ((left >= 0 && left + width <= 1280)) || fail "$name hangs off the screen across"
  else
    ((left == 0)) || fail "$name is wider than the screen but does not start at its left edge"
  fi
  if ((height <= 800)); then
    ((top >= 0 && top + height <= 800)) || fail "$name hangs off the screen down"
  else
    ((top == 0)) || fail "$name is taller than the screen but its title bar is not at the top"
  fi
}

start_session "$work/session.log"
cd "$work"
main_title=砚舟加解密工具v1.0
for scale in 1 2; do
  LANG=C.UTF-8 QT_SCALE_FACTOR=$scale "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for window_shown "$main_title" || fail "the main window did not appear at scale $scale"
  main=$(window_id "$main_title")
  sleep 1
  expect_on_screen "main window at scale $scale" "$main"
  [[ -n $shots ]] && import -window root "$shots/placement-scale-$scale.png"

  # Into the bottom-right corner, then 操作 → 解密: the chooser is centred over the main window
  # as far as the screen allows.
  xdotool windowmove "$main" 900 600
  sleep 0.5
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  last_menu_command "$main" 1
  wait_for window_shown 请选择解密文件夹 || fail "no chooser at scale $scale"
  sleep 1
  expect_on_screen "chooser at scale $scale" "$(window_id 请选择解密文件夹)"
  [[ -n $shots ]] && import -window root "$shots/placement-chooser-scale-$scale.png"

  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
done
echo "the main window and the chooser stand wholly on the screen at scale 1 and 2"
