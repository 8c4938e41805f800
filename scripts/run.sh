#!/usr/bin/env bash
# Installs what is needed, builds, and starts the desktop program from the repository folder,
# where picture/hy.bmp is. Without a display it says how to go on.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --run
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DYANZHOU_TESTS=OFF
cmake --build build/run --parallel "$(nproc)"

if [ ! -x build/run/src/ui/qt/yanzhou ]; then
  exec build/run/src/cli/yanzhou-cli --help
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
There is no display here. Start the window in a virtual one:
    xvfb-run -a build/run/src/ui/qt/yanzhou
or use the command-line companion:
    build/run/src/cli/yanzhou-cli --help
TEXT
  exit 1
fi
exec build/run/src/ui/qt/yanzhou
