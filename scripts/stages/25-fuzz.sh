#!/usr/bin/env bash
# Fuzzing with libFuzzer (clang, AddressSanitizer + UndefinedBehaviorSanitizer): the reading
# and decryption of a result folder, and the text scan, each for a bounded time from the
# seed corpus in tests/data/fuzz-seeds and every input that ever made a target fail
# (tests/reliability/fuzz-failures). Any crash, sanitizer report, hang or disagreement with
# the plain algorithms fails the stage.
#
# YANZHOU_FUZZ_SECONDS sets the time per target (default 60). The two targets run side by
# side, one a core, for that whole time. The opening of a sealed folder's Sealed.dat (header
# reader, tag check, payload split) is fuzzed after them, briefly: YANZHOU_SEAL_FUZZ_SECONDS
# (default 15), so it takes nothing from the other two.
set -euo pipefail
build=build/fuzz
seconds="${YANZHOU_FUZZ_SECONDS:-60}"
seal_seconds="${YANZHOU_SEAL_FUZZ_SECONDS:-15}"

rm -rf "$build"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYANZHOU_SANITIZE="address;undefined" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DYANZHOU_FUZZ=ON -DYANZHOU_GUI=OFF -DYANZHOU_BENCH=OFF -DYANZHOU_WERROR=ON
cmake --build "$build" --parallel "$(nproc)" --target fuzz_read_folder fuzz_text_scan \
  fuzz_sealed_open

# A smaller quarantine than the 256 MB default: freed memory comes back sooner, so an input
# does not fault in fresh pages for every buffer (it cost the folder target half its time);
# a use after free within the last 16 MB of frees is still caught.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:quarantine_size_mb=16"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LANG=C.UTF-8 LC_ALL= LC_CTYPE=

fuzz() {  # target, largest input in bytes, seconds
  local target="$1" max_len="$2" seconds="$3"
  local corpus="$build/corpus/$target" failures="$build/failures/$target/"
  local inputs=("tests/data/fuzz-seeds/$target")
  [[ -d tests/reliability/fuzz-failures/$target ]] && inputs+=("tests/reliability/fuzz-failures/$target")
  mkdir -p "$corpus" "$failures"
  # New inputs go into the first folder, in the build; the committed ones are only read.
  "$build/fuzz/fuzz_$target" "$corpus" "${inputs[@]}" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$failures" > "$build/$target.log" 2>&1
}

status=0
report() {  # target, seconds, its exit status
  local target="$1" seconds="$2"
  if [[ $3 == 0 ]]; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")"
    corpus="$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$build/$target.log" | tail -n 1)"
    echo "$target: $runs executions in $seconds s, no failure; ${corpus#corp: } inputs in the" \
      "corpus ($(ls tests/data/fuzz-seeds/$target | wc -l) seeds, $(ls "$build/corpus/$target" | wc -l) found now)"
  else
    status=1
    echo "$target FAILED; the last lines of its log ($build/$target.log):" >&2
    tail -n 60 "$build/$target.log" >&2
    echo "The input is in $build/failures/$target/. Copy it to" \
      "tests/reliability/fuzz-failures/$target/, where the ordinary tests replay it, and fix" \
      "the fault." >&2
  fi
}

fuzz read_folder 100000 "$seconds" & read_folder=$!
fuzz text_scan 512 "$seconds" & text_scan=$!
for target in read_folder text_scan; do
  code=0
  wait "${!target}" || code=$?
  report "$target" "$seconds" "$code"
done
code=0
fuzz sealed_open 4096 "$seal_seconds" || code=$?
report sealed_open "$seal_seconds" "$code"
exit "$status"
