#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine: an older version is installed, the
# new one replaces it in place and cannot be replaced by the older one again; the program
# started as its Start-menu shortcut starts it (the shortcut's target, in its working folder,
# the user's Documents) shows its windows with the picture installed beside it and makes
# CrypteResult there; the installed yanzhou-cli.exe tells its version; msiexec /x removes
# every file and registry key the installer made and leaves the user's CrypteResult.
#
# usage: installer-test.sh BUILD_FOLDER   (with DISPLAY and WINEPREFIX set, a window manager
#        running, nothing of yanzhou installed in the prefix)
set -euo pipefail
build=$1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
msi=$build/yanzhou-$version-windows-x64.msi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
program=""
installed=()
finish() {
  [[ -n $program ]] && kill "$program" 2> /dev/null
  # A failed run leaves nothing installed for the next one.
  for package in "${installed[@]}"; do wine msiexec /x "$package" /qn > /dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "installer test: $*" >&2
  exit 1
}

unix_path() { winepath -u "$1" 2> /dev/null; }
windows_variable() { wine cmd /c echo "%$1%" 2> /dev/null | tr -d '\r'; }
programs=$(unix_path "$(windows_variable LOCALAPPDATA)\\Programs\\yanzhou")
start_menu=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
shortcut=$start_menu/砚舟加解密工具.lnk
[[ ! -e $programs ]] || fail "yanzhou is installed in the prefix already: $programs"

# What the prefix holds before: every file below drive C. The registry changes by itself
# under Wine (devices found on first use), so it is searched for the product after removal.
prefix_files() { (cd "$WINEPREFIX/drive_c" && find . -type f | grep -v '/CrypteResult/' | sort); }
prefix_files > "$work/files-before"

# The uninstall entries of the product, wherever the installer put them (Windows: HKCU for a
# per-user install; Wine: HKLM), as a .reg text.
uninstall_entry() {
  local root
  for root in HKCU HKLM; do
    if wine reg export "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{$1}" \
      "$work/entry.reg" /y > /dev/null 2>&1; then
      iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r'
      return 0
    fi
  done
  return 1
}
product_code() {
  msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t{\(.*\)}$/\1/p'
}

# An older version of the same files, then this one over it.
older=$work/yanzhou-0.1-windows-x64.msi
bash "$here/installer.sh" "$build" 0.1 "$older" > /dev/null
installed=("$(winepath -w "$older")" "$(winepath -w "$msi")")
wine msiexec /i "$(winepath -w "$older")" /qn || fail "the older version did not install"
uninstall_entry "$(product_code "$older")" > /dev/null || fail "the older version has no uninstall entry"
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "version $version did not install over 0.1"
if uninstall_entry "$(product_code "$older")" > /dev/null; then
  fail "the older version is still installed beside $version"
fi
entry=$(uninstall_entry "$(product_code "$msi")") || fail "version $version has no uninstall entry"
for value in '"DisplayName"="砚舟加解密工具"' \
  "\"DisplayVersion\"=\"$version\"" '"Publisher"="yanzhou"' 'UninstallString'; do
  grep -qF "$value" <<< "$entry" || fail "the uninstall entry lacks $value: $entry"
done
[[ $(find "$start_menu" -name '*.lnk' | wc -l) -eq 1 ]] || fail "not one shortcut in $start_menu"
if wine msiexec /i "$(winepath -w "$older")" /qn; then
  fail "the older version installed over $version"
fi
uninstall_entry "$(product_code "$msi")" > /dev/null || fail "the refused downgrade removed $version"
for file in yanzhou.exe yanzhou-cli.exe 说明.txt picture/hy.bmp; do
  [[ -f $programs/$file ]] || fail "$programs/$file is missing"
done
echo "installed $version over 0.1 in place; 0.1 over $version refused"

cli_version=$(wine "$(winepath -w "$programs/yanzhou-cli.exe")" --version | tr -d '\r')
[[ $cli_version == "yanzhou-cli $version" ]] || fail "yanzhou-cli.exe --version said: $cli_version"

# Started as the shortcut starts it.
[[ -f $shortcut ]] || fail "no shortcut $shortcut"
{ read -r target; read -r folder; } < <(python3 "$here/read_shortcut.py" "$shortcut")
documents=$(unix_path "$(windows_variable USERPROFILE)\\Documents")
[[ $(unix_path "$folder") -ef $documents ]] || fail "the shortcut works in $folder, not in Documents"
[[ $(unix_path "$target") -ef $programs/yanzhou.exe ]] || fail "the shortcut starts $target"
rm -rf "$documents/CrypteResult" "$documents/picture"
(cd "$(unix_path "$folder")" && exec wine "$target") &
program=$!
found=""
for _ in $(seq 1 300); do
  windows=$(xwininfo -root -tree 2> /dev/null || true)
  if grep -q "\"砚舟加解密工具v$version\"" <<< "$windows" && grep -q '"customform1".* 320x240+' <<< "$windows"; then
    found=yes
    break
  fi
  sleep 0.1
done
[[ -n $found ]] || fail "the installed program showed no main window and picture window"
sleep 1
# A picture that cannot be loaded would stand in a box titled with the program's name.
if xdotool search --name '^yanzhou$' > /dev/null 2>&1; then
  fail "the installed program opened a box: the picture beside it was not found"
fi
[[ -d $documents/CrypteResult/StrCrypte ]] || fail "no CrypteResult in Documents"
import -window root "$build/installed-program.png"
# The picture window stands centred behind the main window; raised, it shows its picture.
xdotool search --name '^customform1$' windowraise > /dev/null 2>&1 || true
sleep 0.5
import -window root "$build/installed-program-picture.png"
window=$(xdotool search --name "^砚舟加解密工具v$version\$" | head -n 1)
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 1 100); do
  kill -0 "$program" 2> /dev/null || break
  sleep 0.1
done
kill -0 "$program" 2> /dev/null && fail "the installed program did not end on Alt+F4"
wait "$program" || fail "the installed program ended with status $?"
program=""
echo "the program started as its shortcut starts it showed its windows and made Documents\\CrypteResult ($build/installed-program.png, $build/installed-program-picture.png)"

wine msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x failed"
installed=()
[[ ! -e $programs ]] || fail "$programs is still there after msiexec /x"
[[ ! -e $shortcut ]] || fail "the shortcut is still there after msiexec /x"
prefix_files > "$work/files-after"
diff "$work/files-before" "$work/files-after" || fail "msiexec /x left files that were not there before"
# Windows Installer keeps a product under its codes, braced or packed (each part's hex digits
# reversed); the installer's own values are below Software\yanzhou.
marks=(yanzhou 砚舟加解密工具)
for code in "$(product_code "$older")" "$(product_code "$msi")" \
  "$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^UpgradeCode\t{\(.*\)}$/\1/p')"; do
  marks+=("$code" "$(python3 -c 'import sys
parts = sys.argv[1].split("-")
pairs = "".join(parts[3:])
print(parts[0][::-1] + parts[1][::-1] + parts[2][::-1] + "".join(pairs[i + 1] + pairs[i] for i in range(0, 16, 2)))' "$code")")
done
for key in 'HKCU\Software' 'HKLM\Software'; do
  wine reg export "$key" "$work/after.reg" /y > /dev/null 2>&1
  for mark in "${marks[@]}"; do
    if iconv -f UTF-16 -t UTF-8 "$work/after.reg" | grep -iF -- "$mark" >&2; then
      fail "msiexec /x left $mark in the registry ($key)"
    fi
  done
done
[[ -d $documents/CrypteResult/StrCrypte ]] || fail "msiexec /x removed the user's CrypteResult"
echo "msiexec /x removed every file and registry entry it made and kept Documents\\CrypteResult"
