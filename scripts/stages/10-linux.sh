#!/usr/bin/env bash
# The normal build in the configuration users and packagers build (Release), with warnings as
# errors: core, command line, desktop program, tests and benchmarks; every test.
set -euo pipefail
build=build/linux
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYANZHOU_WERROR=ON
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
