#!/usr/bin/env bash
# Smoke test of the desktop program as a user starts it: the real yanzhou from build/linux
# (stage 10 built it and ran its tests) on a virtual X display, started from a folder of its
# own with the sample picture. Its main window and the picture window must appear, the
# workspace folders must be made there, and the program must end when told to.
set -euo pipefail
program=$PWD/${YANZHOU_BUILD:-build/linux}/src/ui/qt/yanzhou
if [[ ! -x $program ]]; then
  echo "no desktop program at $program (stage 10 builds it)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/picture"
cp picture/hy.bmp "$work/picture/"

cat >"$work/smoke.sh" <<'SMOKE'
set -euo pipefail
program=$1
"$program" &
pid=$!
found=""
for _ in $(seq 1 100); do
  windows=$(xwininfo -root -tree 2>/dev/null || true)
  if grep -q '"砚舟加解密工具v1.0"' <<<"$windows" && grep -q ' 320x240+' <<<"$windows"; then
    found=yes
    break
  fi
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid" || true
if [[ -z $found ]]; then
  echo "the main window 砚舟加解密工具v1.0 and the 320x240 picture window did not appear" >&2
  xwininfo -root -tree >&2 || true
  exit 1
fi
SMOKE

cd "$work"
LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/smoke.sh" "$program"
for folder in CrypteResult/StrCrypte CrypteResult/FileCrypte CrypteResult/DirectoryCrypte; do
  [[ -d $folder ]] || { echo "start-up did not make $folder" >&2; exit 1; }
done
echo "desktop program started, showed its windows and ended"
