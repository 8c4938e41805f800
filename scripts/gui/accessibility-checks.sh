#!/usr/bin/env bash
# The real desktop program as a screen reader (Orca) reads it, through the accessibility bus
# (AT-SPI) on a virtual display with a real window manager: both text boxes are text elements
# named by their labels, with their text, caret, selection and states; typing, selecting and
# the box's own edits are heard as events; text inserted and deleted through the bus goes
# through the box's editor (undo and 加密's enabled state follow); 源串 is read-only while an
# encryption runs. Runs itself in a D-Bus session of its own.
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
wait_for window_shown "$main_title" || fail "the main window did not appear"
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

for name in 源串 解密串; do
  expect_field "$name" role '"text"'
  expect_field "$name" editable true
  for state in editable focusable multi-line; do
    has_state "$name" "$state" || fail "$name is not $state: $(box_field "$name" states)"
  done
done
has_state 解密串 focused || fail "解密串, first in the tab order, is not focused at start"
encrypt_disabled || fail "加密 is enabled with 源串 empty"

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
menu_command "$main" 1 0
wait_for window_shown yanzhou || fail "no box after 加密"
has_state 源串 editable && fail "源串 is still editable while the encryption runs"
has_state 源串 read-only || fail "源串 does not say it is read-only while the encryption runs"
echo "both text boxes read, edited and followed through the accessibility bus"
