#!/usr/bin/env bash
# The real desktop program as a screen reader (Orca) reads it, through the accessibility bus
# (AT-SPI) on a virtual display with a real window manager: both text boxes are text elements
# named by their labels, with their text, caret, selection and states; typing, selecting and
# the box's own edits are heard as events; text inserted and deleted through the bus goes
# through the box's editor (undo and 加密's enabled state follow); 源串 is read-only while an
# encryption runs. The menu reads its items with their enabled state; the progress bar reads
# its name and position, and its changes are heard while an encryption runs; the boxes are
# alerts with their text and a focused 确定; the folder chooser is a dialog whose lists are
# named and read with their entries and the folder shown, and Tab goes round it in the form's
# order. Runs itself in a D-Bus session of its own.
# Usage: accessibility-checks.sh PROGRAM [DUMP_FILE]
set -euo pipefail
if [[ -z ${YANZHOU_IN_DBUS_SESSION:-} ]]; then
  YANZHOU_IN_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi
program=$1
dump_file=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"
read_bus() { timeout 30 /usr/bin/python3 "$here/atspi_read.py" "$@"; }

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_session
  rm -rf "$work"
}
trap finish EXIT
mkdir "$work/picture"
cp "$here/../../picture/hy.bmp" "$work/picture/"

start_session "$work/session.log"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
cd "$work"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=C.UTF-8 "$program" >"$work/program.log" 2>&1 &
pids+=($!)
main_title=砚舟加解密工具v1.0
wait_for window_shown "$main_title" || fail "the main window did not appear: $(tail -n 20 "$work/program.log")"
main=$(window_id "$main_title")
wait_up_to 30 read_bus box 源串 || fail "源串 is not a text element on the bus: $(read_bus dump 2>&1 | tail -n 30)"

# A box's field as JSON says it, e.g. box_field 源串 text.
box_field() {
  read_bus box "$1" | /usr/bin/python3 -c "import json, sys; print(json.dumps(json.load(sys.stdin)['$2'], ensure_ascii=False))"
}
expect_field() {
  local actual
  actual=$(box_field "$1" "$2")
  [[ $actual == "$3" ]] || fail "$1's $2 is $actual, not $3"
}
has_state() {
  box_field "$1" states | grep -q "\"$2\""
}
encrypt_enabled() {
  [[ $(read_bus dump) == *'menu item "加密" [enabled'* ]]
}
encrypt_disabled() {
  ! encrypt_enabled
}
# Waits up to ten seconds for a function of this script to succeed.
wait_until() {
  for _ in $(seq 1 50); do "$@" && return 0; sleep 0.2; done
  return 1
}
text_is() {
  [[ $(box_field "$1" text) == "$2" ]]
}
# A field of any element as JSON says it, e.g. element_field 加解密进度 "progress bar" value.
element_field() {
  read_bus element "$1" "$2" | /usr/bin/python3 -c "import json, sys; print(json.dumps(json.load(sys.stdin)['$3'], ensure_ascii=False))"
}
expect_element() {
  local actual
  actual=$(element_field "$1" "$2" "$3")
  [[ $actual == "$4" ]] || fail "the $2 $1's $3 is $actual, not $4"
}
folder_list_focused() {
  [[ $(element_field 文件夹 tree states) == *'"focused"'* ]]
}
chooser_closed() {
  ! window_shown 请选择解密文件夹
}
focused_is() {
  [[ $(read_bus focused) == "$1" ]]
}
alert_shown() {
  read_bus dump | grep '^  alert .*\bactive\b' >/dev/null
}

for name in 源串 解密串; do
  expect_field "$name" role '"text"'
  expect_field "$name" editable true
  for state in editable focusable multi-line; do
    has_state "$name" "$state" || fail "$name is not $state: $(box_field "$name" states)"
  done
done
has_state 解密串 focused || fail "解密串, first in the tab order, is not focused at start"
encrypt_disabled || fail "加密 is enabled with 源串 empty"
for name in 源串 解密串; do
  expect_element "$name" text "labelled by" "[\"$name\"]"
done
everything=$(read_bus dump)
menu=$(grep 'menu item' <<<"$everything" | sed 's/^ *//; s/ \[.*//' | tr '\n' '|')
[[ $menu == 'menu item "文件"|menu item "关闭软件"|menu item "操作"|menu item "加密"|menu item "口令加密…"|menu item "解密"|menu item "关于"|menu item "作者"|' ]] ||
  fail "the menu reads $menu"
for item in 关闭软件 解密 作者; do
  [[ $everything == *"menu item \"$item\" [enabled"* ]] || fail "$item is not read as enabled"
done
expect_element 加解密进度 "progress bar" value '[0.0, 0.0, 20983.0]'

# Typing and selecting with the keyboard, heard as events.
read_bus events 源串 8 >"$work/events.txt" &
listener=$!
wait_for grep -q listening "$work/events.txt" || fail "the event listener did not start"
read -r _ height < <(xwininfo -id "$main" | awk '/Height:/ {print 0, $2}')
click_in "$main" 150 $((height - 468 + 150))
xdotool type --delay 30 'hello world'
xdotool key shift+Home
wait "$listener" || true
grep -q '"object:text-changed:insert", "detail1": 10, "detail2": 1, "text": "d"' "$work/events.txt" ||
  fail "no insertion event for the typed d: $(cat "$work/events.txt")"
grep -q '"object:text-caret-moved", "detail1": 11' "$work/events.txt" ||
  fail "no caret event at the end of the typing"
grep -q '"object:text-selection-changed"' "$work/events.txt" || fail "no selection event"
expect_field 源串 text '"hello world"'
expect_field 源串 caret 0
expect_field 源串 selections '[[0, 11]]'
wait_until encrypt_enabled || fail "加密 is not enabled after typing"
[[ -n $dump_file ]] && read_bus dump >"$dump_file"

# Edits through the bus are the box's own: undo takes them back, 加密 follows the text.
read_bus insert 源串 0 'Say ' >/dev/null
expect_field 源串 text '"Say hello world"'
xdotool key ctrl+z
wait_until text_is 源串 '"hello world"' || fail "Ctrl+Z did not take the insertion back"
read_bus delete 源串 0 11 >/dev/null
expect_field 源串 text '""'
wait_until encrypt_disabled || fail "加密 stays enabled after the text was deleted through the bus"
read_bus insert 源串 0 '你好 world' >/dev/null
read_bus select 源串 0 2 >/dev/null
expect_field 源串 selections '[[0, 2]]'

# While the encryption's first box is open, 源串 is read-only, and says so.
read_bus events 加解密进度 30 "progress bar" >"$work/progress.txt" &
progress_listener=$!
wait_for grep -q listening "$work/progress.txt" || fail "the progress listener did not start"
menu_command "$main" 1 0
wait_for window_shown yanzhou || fail "no box after 加密"
has_state 源串 editable && fail "源串 is still editable while the encryption runs"
has_state 源串 read-only || fail "源串 does not say it is read-only while the encryption runs"

# Each box of the run is an alert whose text a reader reaches, with 确定 focused; the progress
# bar moves meanwhile and is heard doing so.
wait_until alert_shown || fail "the box is not an active alert: $(read_bus dump | grep -A4 '^  [a-z]')"
first_box=$(read_bus element yanzhou alert)
[[ $first_box == *'"role": "label", "name": "随机码表生成了：'* ]] || fail "the box's text is not read: $first_box"
wait_until focused_is "push button 确定" || fail "确定 is not focused in the box: $(read_bus focused)"
[[ $(element_field 加解密进度 "progress bar" value) != '[0.0, 0.0, 20983.0]' ]] ||
  fail "the progress bar reads no change while the encryption runs"
for _ in $(seq 1 6); do
  wait_up_to 5 alert_shown || break
  wait_until focused_is "push button 确定" || fail "确定 is not focused in a box of the run"
  xdotool key Return
  sleep 0.5
done
alert_shown && fail "boxes are still open after the run"
kill "$progress_listener" 2>/dev/null || true
grep -q '"object:property-change:accessible-value"' "$work/progress.txt" ||
  fail "no value change of the progress bar was heard: $(cat "$work/progress.txt")"
echo "both text boxes read, edited and followed through the accessibility bus; the run's boxes and progress read"

# The passphrase box's refusals describe the field the keyboard goes to, and are heard: on the
# field that keeps the focus as a change of its description, on the other as it takes the focus.
menu_command "$main" 1 1
wait_for window_shown 口令加密 || fail "no passphrase box after 口令加密…"
wait_until focused_is "password text 口令：" || fail "the passphrase field is not focused: $(read_bus focused)"
read_bus events 口令： 6 "password text" >"$work/refusal.txt" &
refusal_listener=$!
wait_for grep -q listening "$work/refusal.txt" || fail "the passphrase field's listener did not start"
xdotool key Return
wait "$refusal_listener" || true
grep -q '"object:property-change:accessible-description".*"text": "口令不能为空，请输入口令"' "$work/refusal.txt" ||
  fail "the empty passphrase's refusal was not heard: $(cat "$work/refusal.txt")"
xdotool type --delay 30 abc
xdotool key Tab
xdotool type --delay 30 abd
xdotool key Return
wait_until focused_is "password text 再次输入口令：" || fail "the second field did not take the focus: $(read_bus focused)"
expect_element 再次输入口令： "password text" description '"两次输入的口令不一致，请再次输入"'
expect_element 口令： "password text" description '""'
xdotool key Escape
wait_until window_gone 口令加密 || fail "Esc did not close the passphrase box"
echo "the passphrase box's refusals are heard as the description of the field they send the keyboard to"

# The chooser opens on the folder the program started in: a dialog, its lists named, the
# entries read, the folder shown selected and its path the folder list's description.
last_menu_command "$main" 1
wait_for window_shown 请选择解密文件夹 || fail "the chooser did not open"
# The folder list has the focus, and within it the folder shown.
shown_folder="table cell $(basename "$work")"
wait_until focused_is "$shown_folder" || fail "the folder shown is not focused in the chooser: $(read_bus focused)"
expect_element 请选择解密文件夹 dialog role '"dialog"'
expect_element 文件夹 tree description "\"$work\""
folders=$(read_bus element 文件夹 tree)
[[ $folders == *'"name": "CrypteResult"'* ]] || fail "the folder list does not read CrypteResult: $folders"
[[ $folders =~ \"name\":\ \"$(basename "$work")\",\ \"states\":\ \[[^]]*\"selected\" ]] ||
  fail "the folder shown is not read as selected: $folders"
files=$(read_bus element 文件 list)
[[ $files == *'"name": "program.log"'* ]] || fail "the file list does not read its files: $files"
expect_element / "combo box" description '"驱动器"'
drives=$(read_bus dump | grep -A3 'combo box "/"')
[[ $drives =~ list\ item\ \"/\"\ \[[^]]*selected ]] || fail "the drive shown is not read as selected: $drives"
[[ -n $dump_file ]] && read_bus dump >>"$dump_file"
# In the file list the first file has the focus, unselected.
for expected in "combo box /" "list item bus.log" "push button 确定"; do
  xdotool key Tab
  wait_until focused_is "$expected" || fail "Tab did not reach $expected: $(read_bus focused)"
done
folder_list_focused && fail "the folder list still reads as focused while 确定 has the focus"
xdotool key Tab
wait_until folder_list_focused || fail "Tab from 确定 did not go back to the folder list"
xdotool key alt+F4
wait_until chooser_closed || fail "the chooser did not close"
echo "the chooser's lists read with their names, entries and the folder shown; Tab follows the form"
