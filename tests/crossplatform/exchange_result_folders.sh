#!/usr/bin/env bash
# Result folders are the program's one file format, and a folder made on one platform must
# decrypt on the other. For every text below, the Linux and the Windows yanzhou-cli (the
# latter under Wine) each encrypt it, and each decrypts both folders: all four readings must
# give the expected text, and both folders must hold the same raw bytes. The committed golden
# folder must decrypt to its text under Windows as under Linux. Everything runs in a folder
# with a Chinese name, so that paths outside the ANSI code page are carried too.
#
# usage: exchange_result_folders.sh WINE WINDOWS_CLI LINUX_CLI GOLDEN_FOLDER
set -euo pipefail

wine=$1
# Absolute, since every encryption runs in a folder of its own.
windows_cli=$(realpath "$2") linux_cli=$(realpath "$3") golden=$(realpath "$4")
for program in "$windows_cli" "$linux_cli"; do
  [[ -x $program ]] || { echo "missing program: $program" >&2; exit 1; }
done
[[ -f $golden/Select.dat && -f $golden/text.txt ]] || { echo "missing golden folder: $golden" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/砚舟-exchange-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Both programs run with the Chinese ANSI code page, whatever the machine's locale says.
cli() {
  local platform=$1
  shift
  if [[ $platform == windows ]]; then
    "$wine" "$windows_cli" "$1" --quiet --code-page 936 "${@:2}"
  else
    "$linux_cli" "$1" --quiet --code-page 936 "${@:2}"
  fi
}

source "$(dirname "${BASH_SOURCE[0]}")/wine_paths.sh"

# A path as the given platform's program takes it.
path_for() {
  if [[ $1 == windows ]]; then windows_path "$2"; else printf '%s\n' "$2"; fi
}

# What a result folder holds apart from its random code numbers: per record of Data.dat the
# raw bytes, or "table" for a table character; then the text length from Select.dat.
raw_content() {
  od -An -v -tx1 -w8 "$1/Data.dat" |
    awk '{ if ($1 $2 $3 $4 == "ffffffff") print $5, $6, $7, $8; else print "table" }'
  od -An -v -tx1 -j4 "$1/Select.dat"
  stat -c 'Encode.dat %s bytes' "$1/Encode.dat"
}

long_text=$(for ((i = 0; i < 12500; ++i)); do printf '中文，abc\n'; done)

# name | text given to encrypt | text that decrypt prints (empty: the text is refused)
names=(chinese ascii code_page line_breaks spaces long emoji thai)
# The curly quotes below are text to encrypt.
# shellcheck disable=SC1112
texts=(
  $'砚舟加解密工具，第一行。\r\n第二行：数字 0123456789！'
  'Hello, World! (a+b)*c = d; ~`@#$%^&_-|\/<>?"'"'"
  '€·々〇ぁァБαé—…‘’“”'
  $'a\n\nb\r\nc\n'
  $'\t 全角　空格 \t'
  "$long_text"
  '加密😀'
  'ก'
)
# shellcheck disable=SC1112
expected=(
  $'砚舟加解密工具，第一行。\n第二行：数字 0123456789！\n'
  'Hello, World! (a+b)*c = d; ~`@#$%^&_-|\/<>?"'"'"$'\n'
  $'€·々〇ぁァБαé—…‘’“”\n'
  $'a\n\nb\nc\n'
  $'\t 全角　空格 \t\n'
  "$long_text"$'\n'
  ''
  ''
)

for i in "${!names[@]}"; do
  name=${names[i]}
  declare -A folder=()
  for writer in linux windows; do
    home="$work/$writer-$name"
    mkdir -p "$home"
    printf '%s' "${texts[i]}" > "$home/输入.txt"
    set +e
    printed=$(cd "$home" && cli "$writer" encrypt "$(path_for "$writer" "$home/输入.txt")" 2> "$home/errors")
    status=$?
    set -e
    if [[ -z ${expected[i]} ]]; then
      [[ $status == 1 ]] || fail "$name: $writer encrypt exited $status instead of refusing"
      [[ ! -e $home/CrypteResult/StrCrypte/Result_1 ]] || fail "$name: $writer left a result folder"
      [[ -s $home/errors ]] || fail "$name: $writer refused without saying why"
      continue
    fi
    [[ $status == 0 ]] || { fail "$name: $writer encrypt exited $status: $(<"$home/errors")"; continue; }
    if [[ $writer == windows ]]; then
      [[ $printed == *'\CrypteResult\StrCrypte\Result_1' && $printed != */* ]] ||
        fail "$name: Windows printed the path $printed"
      printed=$(unix_path "$printed")
      printed=${printed%/}
    fi
    [[ $printed == "$home/CrypteResult/StrCrypte/Result_1" ]] ||
      fail "$name: $writer wrote to $printed"
    folder[$writer]=$printed
  done
  [[ -z ${expected[i]} ]] && continue
  [[ -n ${folder[linux]:-} && -n ${folder[windows]:-} ]] || continue

  cmp -s <(raw_content "${folder[linux]}") <(raw_content "${folder[windows]}") ||
    fail "$name: the two platforms wrote different raw bytes"
  for writer in linux windows; do
    for reader in linux windows; do
      if ! decrypted=$(cli "$reader" decrypt "$(path_for "$reader" "${folder[$writer]}")" && echo .); then
        fail "$name: $reader could not decrypt the folder written on $writer"
        continue
      fi
      [[ ${decrypted%.} == "${expected[i]}" ]] ||
        fail "$name: $reader read the folder written on $writer as: ${decrypted:0:200}"
    done
  done
  unset folder
done

# The golden folder, made by an early build, comes with its text; decrypt prints that text
# and one line break.
golden_text="$(<"$golden/text.txt")"$'\n'
for reader in linux windows; do
  decrypted=$(cli "$reader" decrypt "$(path_for "$reader" "$golden")" && echo .) ||
    { fail "golden: $reader could not decrypt it"; continue; }
  [[ ${decrypted%.} == "$golden_text" ]] || fail "golden: $reader read another text"
done

if ((failures)); then
  echo "$failures failures" >&2
  exit 1
fi
echo "result folders exchanged between Linux and Windows: ${#names[@]} texts, and the golden folder"
