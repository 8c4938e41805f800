#!/usr/bin/env bash
# Runs each test suite of the Windows window tests in a process of its own under Wine: a
# suite's windows, focus and keyboard state end with its process, so no suite starts with
# what an earlier one left behind, and every suite still shares the one process start that
# Wine makes costly. Fails when any suite fails, and names them.
# Usage: run_each_suite.sh EMULATOR TEST_PROGRAM [GTEST ARGUMENTS...]
set -uo pipefail
emulator=$1
program=$2
shift 2
listing=$("$emulator" "$program" --gtest_list_tests) || { echo "cannot list the tests of $program" >&2; exit 1; }
mapfile -t suites < <(tr -d '\r' <<<"$listing" | sed -n 's/^\([A-Za-z0-9_/]*\)\.\( *#.*\)\{0,1\}$/\1/p')
((${#suites[@]})) || { echo "no test suites in $program" >&2; exit 1; }
failed=()
for suite in "${suites[@]}"; do
  "$emulator" "$program" --gtest_filter="$suite.*" "$@" || failed+=("$suite")
done
if ((${#failed[@]})); then
  echo "failed suites: ${failed[*]}" >&2
  exit 1
fi
echo "all ${#suites[@]} suites passed"
