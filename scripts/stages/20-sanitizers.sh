#!/usr/bin/env bash
# The test suite again under the sanitizers, each build in a folder of its own, so that any
# report fails CI:
#   build/asan  AddressSanitizer + UndefinedBehaviorSanitizer with leak checking, every report
#               fatal (-fno-sanitize-recover=all): core, command line, reliability tests, and
#               the desktop program's tests when it is there;
#   build/tsan  ThreadSanitizer: core, command line and reliability tests. The desktop
#               program is left out here: Qt is not built with ThreadSanitizer, so its own
#               threads would give reports that say nothing about this program.
# Suppressions (tests/reliability/sanitizers/) hold third-party noise only, never a report
# about this program's code.
set -euo pipefail
jobs="$(nproc)"
suppressions="$PWD/tests/reliability/sanitizers"

configure_and_build() {  # build folder, sanitizers, more cmake arguments...
  local build="$1" sanitizers="$2"
  shift 2
  rm -rf "$build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DYANZHOU_SANITIZE="$sanitizers" -DYANZHOU_BENCH=OFF -DYANZHOU_WERROR=ON "$@"
  cmake --build "$build" --parallel "$jobs"
}

run_tests() {  # build folder
  ctest --test-dir "$1" --output-on-failure --parallel "$jobs" --timeout 900
}

echo "--- AddressSanitizer + UndefinedBehaviorSanitizer"
configure_and_build build/asan "address;undefined"
(
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
  run_tests build/asan
)

echo "--- ThreadSanitizer"
configure_and_build build/tsan "thread" -DYANZHOU_GUI=OFF
(
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  run_tests build/tsan
)
