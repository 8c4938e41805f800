#!/usr/bin/env bash
# Runs the engine benchmark and prints how much faster each step is than its plain algorithm.
# usage: bench/run_engine_bench.sh [BUILD_DIR]   (default build/linux)
set -euo pipefail
build=${1:-build/linux}
out=$(mktemp)
"$build/bench/engine_bench" --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >&2
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name):
    b = runs[name]
    return b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
shapes = ["ascii_line", "all_cjk", "all_digits", "cjk_ideographic_space"]
print(f"{'step':<14}{'shape':<24}{'fast ms':>10}{'plain ms':>12}{'speed-up':>12}")
for step in ["Scan", "Decrypt"]:
    for i, shape in enumerate(shapes):
        fast, plain = ms(f"{step}/{i}"), ms(f"Literal{step}/{i}/iterations:1")
        print(f"{step:<14}{shape:<24}{fast:>10.3f}{plain:>12.1f}{plain / fast:>11.0f}x")
fast, plain = ms("DynamicCode"), ms("LiteralDynamicCode/iterations:3")
print(f"{'DynamicCode':<14}{'-':<24}{fast:>10.3f}{plain:>12.1f}{plain / fast:>11.1f}x")
for i, shape in enumerate(shapes):
    print(f"{'BuildRecords':<14}{shape:<24}{ms(f'BuildRecords/{i}'):>10.3f}")
PY
