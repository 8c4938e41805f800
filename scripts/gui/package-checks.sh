#!/usr/bin/env bash
# The Debian package: built with cpack from a build configured for /usr, checked by lintian,
# installed with apt, its desktop entry and metadata validated, the installed program started
# from its desktop entry's Exec in an empty home folder on a virtual display with a window
# manager, and the package removed again (left installed when it was installed before).
# Usage: package-checks.sh BUILD_FOLDER   (from the repository folder)
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
rm -f "$build"/yanzhou_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$build"/yanzhou_*.deb)
echo "built $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

# Errors fail the stage; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors in $deb"

home=$(mktemp -d)
was_installed=no
dpkg-query -W -f='${Status}' yanzhou 2>/dev/null | grep -q 'install ok installed' && was_installed=yes
program_pid=""
finish() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  stop_session
  if [[ $was_installed == no ]]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q yanzhou >/dev/null || true
  fi
  rm -rf "$home"
}
trap finish EXIT
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --reinstall --no-install-recommends "$deb" >/dev/null
echo "installed (installed before: $was_installed)"

desktop=/usr/share/applications/yanzhou.desktop
desktop-file-validate "$desktop" || fail "$desktop does not validate"
appstreamcli validate --no-net /usr/share/metainfo/cn.yanzhou.yanzhou.metainfo.xml ||
  fail "the AppStream metadata does not validate"
for file in /usr/bin/yanzhou /usr/bin/yanzhou-cli /usr/share/yanzhou/picture/hy.bmp \
  /usr/share/icons/hicolor/64x64/apps/yanzhou.png /usr/share/man/man1/yanzhou-cli.1.gz; do
  [[ -f $file ]] || fail "the package did not install $file"
done
man -w yanzhou-cli >/dev/null || fail "man finds no page for yanzhou-cli"

# Started as the menu starts it: its Exec, in the user's home folder, which holds no picture.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
start_session "$home/session.log"
cd "$home"
HOME=$home LANG=C.UTF-8 QT_LOGGING_RULES="yanzhou.boxes.info=true" $exec_line >"$home/program.log" 2>&1 &
program_pid=$!
wait_for window_shown 砚舟加解密工具v1.0 || fail "the installed program showed no main window"
main=$(window_id 砚舟加解密工具v1.0)
sleep 1
if grep -q ' box |' "$home/program.log" || window_shown yanzhou; then
  fail "the installed program opened a box at start: $(cat "$home/program.log")"
fi
[[ -d $home/CrypteResult/StrCrypte ]] || fail "the workspace was not made in the home folder"
wmctrl -i -c "$main"
wait_for bash -c "! kill -0 $program_pid" || fail "the installed program did not end"
wait "$program_pid" || true
program_pid=""
echo "the installed program started from its desktop entry in an empty home folder, without an error box"
