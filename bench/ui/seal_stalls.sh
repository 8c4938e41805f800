#!/usr/bin/env bash
# Runs seal_stall_bench on a virtual X display with a real window manager (openbox), the xcb
# platform and the system's CJK font, and prints its table.
# Usage: bash bench/ui/seal_stalls.sh [build folder, default build/linux]
set -euo pipefail
build=${1:-build/linux}
bench=$PWD/$build/bench/ui/seal_stall_bench
[[ -x $bench ]] || { echo "no benchmark at $bench (build target seal_stall_bench)" >&2; exit 1; }
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
openbox_pid=""
cleanup() {
  [[ -n $openbox_pid ]] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 50); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done
DISPLAY=$display openbox --sm-disable &
openbox_pid=$!
sleep 1
DISPLAY=$display LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$bench"
