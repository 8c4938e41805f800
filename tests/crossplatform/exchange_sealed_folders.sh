#!/usr/bin/env bash
# A sealed result folder made on one platform opens on the other. The Linux and the Windows
# yanzhou-cli (the latter under Wine) each seal every text below with one passphrase file,
# saying nothing on standard error, and each opens both folders: all four readings must give
# the text back. Both refuse a wrong passphrase and a changed byte alike, and show nothing of
# the text.
#
# usage: exchange_sealed_folders.sh WINE WINDOWS_CLI LINUX_CLI
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_paths.sh"

wine=$1
windows_cli=$(realpath "$2") linux_cli=$(realpath "$3")
for program in "$windows_cli" "$linux_cli"; do
  [[ -x $program ]] || { echo "missing program: $program" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/砚舟-sealed-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cli() {  # platform, command, arguments... (paths as Linux paths)
  local platform=$1 command=$2
  shift 2
  if [[ $platform == windows ]]; then
    local converted=()
    for argument in "$@"; do
      if [[ $argument == /* ]]; then converted+=("$(windows_path "$argument")"); else converted+=("$argument"); fi
    done
    "$wine" "$windows_cli" "$command" --quiet --code-page 936 "${converted[@]}"
  else
    "$linux_cli" "$command" --quiet --code-page 936 "$@"
  fi
}

printf '砚舟 口令 passphrase\r\n' > "$work/pass"
printf 'wrong\n' > "$work/wrong"
refusal='口令错误或文件已被改动，无法解密'

names=(chinese lines ascii)
texts=($'你好1' $'第一行，\n第二行　全角空格\n末行' $'plain ASCII 123')
for i in "${!names[@]}"; do
  name=${names[$i]} text=${texts[$i]}
  declare -A folder=()
  for platform in linux windows; do
    mkdir -p "$work/$platform-$name"
    printf '%s' "$text" > "$work/$platform-$name/text"
    made=$(cd "$work/$platform-$name" && cli "$platform" encrypt --passphrase-file "$work/pass" "$work/$platform-$name/text" 2> "$work/err" | tr -d '\r') ||
      { fail "$platform could not seal $name: $(cat "$work/err")"; continue; }
    # --quiet: the folder's path and nothing else, not even a library's note.
    [[ ! -s $work/err ]] || fail "$platform wrote to standard error while sealing $name: $(cat "$work/err")"
    folder[$platform]="$work/$platform-$name/CrypteResult/StrCrypte/Result_1"
    [[ $(ls "${folder[$platform]}") == Sealed.dat ]] || fail "$platform's sealed folder of $name holds $(ls "${folder[$platform]}") ($made)"
  done
  for maker in linux windows; do
    for reader in linux windows; do
      got=$(cli "$reader" decrypt --passphrase-file "$work/pass" "${folder[$maker]}" | tr -d '\r') ||
        { fail "$reader could not open $maker's sealed $name"; continue; }
      [[ $got == "$text" ]] || fail "$reader read $maker's sealed $name as '$got'"
    done
  done
done

# Refusals: a wrong passphrase, and the Linux folder of the first text with one byte changed.
changed="$work/changed/Result_1"
mkdir -p "$changed"
cp "$work/linux-chinese/CrypteResult/StrCrypte/Result_1/Sealed.dat" "$changed/"
printf '\x00' | dd of="$changed/Sealed.dat" bs=1 seek=100 conv=notrunc status=none
for reader in linux windows; do
  for case in "wrong:$work/linux-chinese/CrypteResult/StrCrypte/Result_1" "pass:$changed"; do
    file=${case%%:*} target=${case#*:}
    if out=$(cli "$reader" decrypt --passphrase-file "$work/$file" "$target" 2> "$work/err"); then
      fail "$reader opened $target with $file"
    fi
    [[ -z $out ]] || fail "$reader showed '$out' for $target with $file"
    grep -q "$refusal" "$work/err" || fail "$reader said $(cat "$work/err") for $target with $file"
  done
done

if ((failures)); then
  echo "$failures sealed folder exchanges failed" >&2
  exit 1
fi
echo "sealed folders: made on Linux and Windows, opened on both; wrong passphrase and changed byte refused on both"
