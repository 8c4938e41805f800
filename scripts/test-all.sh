#!/usr/bin/env bash
# Installs what is needed, builds everything from scratch and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --all

# Each stage builds in a folder of its own and runs what that build is for.
for stage in scripts/stages/*.sh; do
  echo "=== $(basename "$stage" .sh)"
  bash "$stage"
done
echo "=== all stages passed"
