#!/usr/bin/env bash
# What sealing a 100000-unit text costs: the key's derivation (time, and the memory it takes
# as the process's peak beyond a plain run's), and sealing and opening beyond it.
# usage: bench/seal_timing.sh [BUILD_DIR]   (default build/linux)
set -euo pipefail
build=$(realpath "${1:-build/linux}")
cli="$build/src/cli/yanzhou-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/seal_bench" --benchmark_format=console

cd "$work"
python3 -c 'print("砚" * 100000, end="")' > text
printf 'benchmark passphrase\n' > pass
peak() {  # label, command...: wall seconds and peak resident memory of one run
  local label="$1"
  shift
  /usr/bin/time -f "$label %e s, peak %M KiB" "$@" > out 2> err || { cat err >&2; exit 1; }
  tail -n 1 err
}
peak "plain encrypt  " "$cli" encrypt --quiet text
peak "sealed encrypt " "$cli" encrypt --quiet --passphrase-file pass text
sealed=$(cat out)
plain=$(ls -d CrypteResult/StrCrypte/Result_1)
peak "plain decrypt  " "$cli" decrypt --quiet "$plain"
peak "sealed decrypt " "$cli" decrypt --quiet --passphrase-file pass "$sealed"
