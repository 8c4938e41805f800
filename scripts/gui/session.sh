# A desktop session for looking at the real program from outside: a virtual X display with a
# real window manager (openbox), and helpers that read what the window manager knows (stacking
# order, taskbar hints, minimised state) and drive the windows with real input (xdotool).
# Source it; start_session exports DISPLAY, and stop_session ends what it started.

session_pids=()
session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A fresh folder $work to start the program in, with its splash picture. On exit the program
# ($program_pid, once set) is ended, the session stopped and the folder removed.
use_fresh_program_folder() {
  work=$(mktemp -d)
  program_pid=""
  trap end_program_and_session EXIT
  mkdir "$work/picture"
  cp "$session_here/../../picture/hy.bmp" "$work/picture/"
}

end_program_and_session() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  stop_session
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to ten seconds for a command to succeed.
wait_for() {
  wait_up_to 10 "$@"
}

# Waits up to $1 seconds for the rest, a command, to succeed.
wait_up_to() {
  local seconds=$1
  shift
  for _ in $(seq 1 $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# Starts Xvfb on a free display and openbox on it. On a busy machine openbox could now and then
# not open a display Xvfb had just announced, even one another client had just opened. So the
# server does not reset itself when a client leaves, the display is asked for its root window
# before openbox starts, and a session that does not come up whole is ended and started again,
# up to three times.
start_session() {
  local log=$1 attempt
  for attempt in 1 2 3; do
    try_session "$log" && return 0
    echo "the desktop session did not come up (attempt $attempt): $(tail -n 5 "$log")" >&2
    stop_session
  done
  fail "no desktop session after three attempts; the end of $log: $(tail -n 20 "$log")"
}

try_session() {
  local log=$1 display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$display_file" >>"$log" 2>&1 &
  session_pids+=($!)
  wait_up_to 30 test -s "$display_file" || { rm -f "$display_file"; return 1; }
  export DISPLAY=:$(head -n1 "$display_file")
  rm -f "$display_file"
  wait_up_to 10 xprop -root || return 1
  openbox --sm-disable >>"$log" 2>&1 &
  session_pids+=($!)
  wait_up_to 30 wm_running
}

stop_session() {
  local pid
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    pid=${session_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  session_pids=()
}

# The id (0x…) of the managed window with exactly this title; the newest when there are
# several. A window without a title of its own (the picture window) has Qt's application name
# as its _NET_WM_NAME but an empty WM_NAME, and is left out.
window_id() {
  local id found=""
  for id in $(ids_of _NET_CLIENT_LIST); do
    xprop -id "$id" WM_NAME | grep -q '= $' && continue
    [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && found=$id
  done
  [[ -n $found ]] && echo "$found"
}

window_shown() {
  [[ -n $(window_id "$1") ]]
}

window_gone() {
  ! window_shown "$1"
}

ids_of() {
  xprop -root "$1" | sed -n 's/.*# //p' | tr -d ',' | tr ' ' '\n' | grep -v '^$' || true
}

# Whether window $1 stands above window $2 in the window manager's stacking order.
stands_above() {
  local stacking upper lower
  stacking=$(ids_of _NET_CLIENT_LIST_STACKING)
  upper=$(grep -n -x "$1" <<<"$stacking" | cut -d: -f1)
  lower=$(grep -n -x "$2" <<<"$stacking" | cut -d: -f1)
  [[ -n $upper && -n $lower && $upper -gt $lower ]]
}

# The windows a taskbar shows: every managed window without _NET_WM_STATE_SKIP_TASKBAR.
taskbar_windows() {
  local id
  for id in $(ids_of _NET_CLIENT_LIST); do
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || echo "$id"
  done
}

# Normal or Iconic, as the window manager has set it.
wm_state() {
  xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'
}

active_window() {
  ids_of _NET_ACTIVE_WINDOW | head -n1
}

is_active() {
  [[ $(active_window) == "$1" ]]
}

# The absolute position of a window's client area: "x y".
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# Clicks at a point given relative to a window's client area.
click_in() {
  local x y
  read -r x y < <(client_origin "$1")
  xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# Chooses a menu command as a user does: a click opens the first menu of the menu bar, Right
# moves to the next menus ($2 times), Down to the item ($3 times; a menu reached with Right
# has its first item chosen already), Return carries it out.
menu_command() {
  local window=$1 right=$2 down=$3
  click_in "$window" 15 9
  sleep 0.3
  for ((i = 0; i < right; i++)); do xdotool key Right; sleep 0.2; done
  for ((i = 0; i < down; i++)); do xdotool key Down; sleep 0.1; done
  xdotool key Return
}

# The last item of a menu of the menu bar ($2 times Right from the first menu): Up from its
# first item wraps round to it, whichever items before it are enabled (操作's last is 解密).
last_menu_command() {
  local window=$1 right=$2
  click_in "$window" 15 9
  sleep 0.3
  for ((i = 0; i < right; i++)); do xdotool key Right; sleep 0.2; done
  xdotool key Up
  sleep 0.1
  xdotool key Return
}
