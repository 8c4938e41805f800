#!/usr/bin/env bash
# Runs memo_stall_bench on a virtual X display of its own with a real window manager (openbox), the xcb
# platform and the system's CJK font, and prints its table.
# Usage: bash bench/ui/memo_stalls.sh [build folder, default build/linux]
# With YANZHOU_READER=1 a screen reader's load runs beside it: the accessibility bus is on
# (in a D-Bus session of its own) and atspi_reader.py hears every event and reads back what a
# reader would speak.
set -euo pipefail
if [[ -n ${YANZHOU_READER:-} && -z ${YANZHOU_IN_DBUS_SESSION:-} ]]; then
  YANZHOU_IN_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/linux}
bench=$PWD/$build/bench/ui/memo_stall_bench
[[ -x $bench ]] || { echo "no benchmark at $bench (build target memo_stall_bench)" >&2; exit 1; }
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
reader_pids=()
cleanup() {
  for pid in "${reader_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_session
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/../../scripts/gui/session.sh"
start_session "$work/session.log"
if [[ -n ${YANZHOU_READER:-} ]]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  reader_pids+=($!)
  sleep 1
  reader_log=$work/reader.log
  /usr/bin/python3 "$here/atspi_reader.py" >"$reader_log" 2>&1 &
  reader=$!
  reader_pids+=($reader)
  for _ in $(seq 1 100); do grep -q listening "$reader_log" && break; sleep 0.1; done
  grep -q listening "$reader_log" || { echo "the reader did not start: $(cat "$reader_log")" >&2; exit 1; }
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$bench"
if [[ -n ${YANZHOU_READER:-} ]]; then
  kill "$reader"
  wait "$reader" 2>/dev/null || true
  grep -v listening "$reader_log"
fi
