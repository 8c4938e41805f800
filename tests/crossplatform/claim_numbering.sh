#!/usr/bin/env bash
# The Windows yanzhou-cli, under Wine, numbers a new result folder Result_n with n the number
# of folders in CrypteResult\StrCrypte plus one, and takes the first free number from there:
# a folder deleted before, a file or a junction holding the name make it go on to the next,
# and what held the name is left as it was, a junction's target included. Each workspace is
# the current folder of one encryption; the new folder must decrypt to the text.
#
# usage: claim_numbering.sh WINE WINDOWS_CLI MAKE_FOLDER_LINK
set -euo pipefail

wine=$1
windows_cli=$(realpath "$2") make_link=$(realpath "$3")
for program in "$windows_cli" "$make_link"; do
  [[ -f $program ]] || { echo "missing program: $program" >&2; exit 1; }
done

# A Chinese name, so that paths outside the ANSI code page are carried too.
work=$(mktemp -d "${TMPDIR:-/tmp}/砚舟-numbering-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0 checked=0 skipped=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

source "$(dirname "${BASH_SOURCE[0]}")/wine_paths.sh"

# What the results of the workspace `$1` hold, and the folder a junction there leads to, but
# the folder `$2`: each entry's kind, and each file's bytes. A junction is listed as itself,
# never followed. (The encryption makes the workspace's other folders when they are missing.)
state_without() {
  local skip="./${2#"$1"/}" places=(./CrypteResult/StrCrypte)
  [[ -d $1/target ]] && places+=(./target)
  (cd "$1" && find "${places[@]}" -path "$skip" -prune -o -printf '%p %y\n' | sort)
  (cd "$1" && find "${places[@]}" -path "$skip" -prune -o -type f -print0 | sort -z | xargs -0r md5sum)
}

# What each workspace holds in CrypteResult\StrCrypte (`$1`) before the encryption, made by a
# function of that name in the workspace `$home`; and the folder the encryption must write.
names=(result_1_deleted file_takes_the_number junction_takes_the_number)
expected=(Result_3 Result_3 Result_3)

result_1_deleted() {
  mkdir -p "$1/Result_2"
  printf 'earlier result' > "$1/Result_2/Data.dat"
}

file_takes_the_number() {
  mkdir -p "$1/Result_1"
  printf 'not a folder' > "$1/Result_2"
}

# A junction to a folder outside StrCrypte; returns 2 when this platform makes none.
junction_takes_the_number() {
  mkdir -p "$home/target"
  printf 'must stay' > "$home/target/Data.dat"
  "$wine" "$make_link" "$(windows_path "$home/target")" "$(windows_path "$1/Result_2")"
}

text='砚舟：第三个结果'
for i in "${!names[@]}"; do
  name=${names[i]}
  home="$work/$name"
  strcrypte="$home/CrypteResult/StrCrypte"
  mkdir -p "$strcrypte"
  printf '%s' "$text" > "$home/输入.txt"
  set +e
  "$name" "$strcrypte" 2> "$work/$name.why-not"
  status=$?
  set -e
  if [[ $status == 2 ]]; then
    echo "SKIPPED: $name: no junction can be made here: $(<"$work/$name.why-not")"
    skipped=$((skipped + 1))
    continue
  fi
  [[ $status == 0 ]] ||
    { fail "$name: the workspace could not be made: $(<"$work/$name.why-not")"; continue; }
  new="$strcrypte/${expected[i]}"
  before=$(state_without "$home" "$new")

  set +e
  printed=$(cd "$home" && "$wine" "$windows_cli" encrypt --quiet --code-page 936 \
    "$(windows_path "$home/输入.txt")" 2> "$work/$name.errors")
  status=$?
  set -e
  [[ $status == 0 ]] || { fail "$name: encrypt exited $status: $(<"$work/$name.errors")"; continue; }
  printed=$(unix_path "$printed")
  [[ ${printed%/} == "$new" ]] || fail "$name: wrote to $printed instead of $new"
  for file in Data.dat Encode.dat Select.dat; do
    [[ -f $new/$file ]] || fail "$name: ${expected[i]} holds no $file"
  done
  [[ $(state_without "$home" "$new") == "$before" ]] ||
    fail "$name: what stood in the workspace before was changed"
  decrypted=$("$wine" "$windows_cli" decrypt --quiet --code-page 936 "$(windows_path "$new")" && echo .) ||
    { fail "$name: the new folder does not decrypt"; continue; }
  [[ ${decrypted%.} == "$text"$'\n' ]] || fail "$name: the new folder decrypts to: $decrypted"
  checked=$((checked + 1))
done

if ((failures)); then
  echo "$failures failures" >&2
  exit 1
fi
echo "the Windows yanzhou-cli took the next free result folder in $checked workspaces; $skipped skipped"
