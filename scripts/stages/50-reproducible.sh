#!/usr/bin/env bash
# Reproducible releases: the release command runs twice on the committed tree, in two fresh
# clones at different paths, each compiling everything itself where there is no compiler
# cache (and the second always without one), and every artifact of the two dist/ folders must
# be the same byte for byte. What differs is printed (diffoscope) and fails the stage. The
# releases are built from HEAD: uncommitted changes are not part of this check.
set -euo pipefail
bash scripts/release-twice.sh
