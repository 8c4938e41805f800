#!/usr/bin/env bash
# The desktop program as a user meets it, on a virtual display with a real window manager:
# the real yanzhou from build/linux (stage 10 built it and ran its tests), then the Debian
# package built from that build, installed and started as the desktop menu starts it.
set -euo pipefail
build=${YANZHOU_BUILD:-build/linux}
program=$PWD/$build/src/ui/qt/yanzhou
if [[ ! -x $program ]]; then
  echo "no desktop program at $program (stage 10 builds it)" >&2
  exit 1
fi

bash scripts/gui/window-checks.sh "$program"
bash scripts/gui/placement-checks.sh "$program"
bash scripts/gui/accessibility-checks.sh "$program"
bash scripts/gui/package-checks.sh "$build"
