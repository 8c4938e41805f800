#!/usr/bin/env bash
# Smoke test of the Windows download as a user runs it: the zip is unpacked into a fresh
# folder and yanzhou.exe is started from there under Wine. Its main window and the picture
# window must appear, the workspace folders must be made there, and Alt+F4 must end it.
#
# usage: smoke-test.sh BUILD_FOLDER   (with DISPLAY and WINEPREFIX set, a window manager running)
set -euo pipefail
build=$1
zip=$(ls "$build"/yanzhou-*-windows-x64.zip)
work=$(mktemp -d)
program=""
trap '[[ -n $program ]] && kill "$program" 2> /dev/null; rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
cd "$work"/yanzhou-*-windows-x64
[[ -f 说明.txt && -f picture/hy.bmp && -f yanzhou-cli.exe ]] || { echo "the zip lacks files" >&2; exit 1; }

wine ./yanzhou.exe &
program=$!
found=""
for _ in $(seq 1 300); do
  windows=$(xwininfo -root -tree 2> /dev/null || true)
  if grep -q '"砚舟加解密工具v1.0"' <<< "$windows" && grep -q '"customform1".* 320x240+' <<< "$windows"; then
    found=yes
    break
  fi
  sleep 0.1
done
if [[ -z $found ]]; then
  echo "the main window 砚舟加解密工具v1.0 and the 320x240 picture window did not appear" >&2
  xwininfo -root -tree >&2 || true
  exit 1
fi
# Start-up shows the picture window first and makes the workspace after it, so the folders may
# come a moment after the windows.
for folder in CrypteResult/StrCrypte CrypteResult/FileCrypte CrypteResult/DirectoryCrypte; do
  for _ in $(seq 1 100); do
    [[ -d $folder ]] && break
    sleep 0.1
  done
  [[ -d $folder ]] || { echo "start-up did not make $folder within 10 s" >&2; exit 1; }
done

window=$(xdotool search --name '^砚舟加解密工具v1.0$' | head -n 1)
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 1 100); do
  kill -0 "$program" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$program" 2> /dev/null; then
  echo "yanzhou.exe did not end on Alt+F4" >&2
  exit 1
fi
wait "$program" || { echo "yanzhou.exe ended with status $?" >&2; exit 1; }
program=""
echo "the unpacked yanzhou.exe started, showed its windows and ended on Alt+F4"
