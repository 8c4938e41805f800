#!/usr/bin/env bash
# Times whole yanzhou-cli processes: the encryption of a 100000-code-unit text of four shapes
# against the encryption of a one-character text, and the decryption of each.
# usage: bench/cli_timing.sh [BUILD_DIR] [RUNS]   (defaults build/linux, 7)
set -euo pipefail
build=$(realpath "${1:-build/linux}")
runs=${2:-7}
cli="$build/src/cli/yanzhou-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
n = 100000
def repeat(unit):
    return (unit * (n // len(unit) + 1))[:n]
shapes = {
    "one_char": "中",
    "ascii_line": repeat("The quick brown fox jumps over the lazy dog! "),
    "all_cjk": "".join(chr(0x4E00 + (i * 7919) % 20902) for i in range(n)),
    "all_digits": repeat("0123456789"),
    "cjk_ideographic_space": repeat("中\u3000"),
}
for name, text in shapes.items():
    open(name + ".txt", "w", encoding="utf-8").write(text)
PY

# Median wall time in milliseconds of `runs` runs of the command.
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

base=$(median_ms "$cli" encrypt --quiet one_char.txt)
printf '%-24s %12s %8s %12s\n' shape "encrypt ms" "× 1 char" "decrypt ms"
printf '%-24s %12s %8s\n' one_char "$base" "1.00"
for shape in ascii_line all_cjk all_digits cjk_ideographic_space; do
  folder=$("$cli" encrypt --quiet "$shape.txt")
  encrypt=$(median_ms "$cli" encrypt --quiet "$shape.txt")
  decrypt=$(median_ms "$cli" decrypt --quiet "$folder")
  ratio=$(python3 -c "print(f'{$encrypt / max($base, 1):.2f}')")
  printf '%-24s %12s %8s %12s\n' "$shape" "$encrypt" "$ratio" "$decrypt"
done
