#!/usr/bin/env bash
# Checks that a release can be built again bit for bit: the release command runs in two fresh
# clones of HEAD in two different folders (the second without the compiler cache, so that it
# compiles everything itself) and the two SHA256SUMS are compared. What differs is shown with
# diffoscope (Debian package diffoscope) where it is installed, else with cmp.
#
# usage: bash scripts/release-twice.sh   (exit status 0 when both releases are identical)
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD
commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/yanzhou-twice.XXXXXX")
trap 'rm -rf "$work"' EXIT

release() {
  local clone=$1
  shift
  git clone --quiet --no-checkout "$repository" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  local started=$SECONDS
  env "$@" bash "$clone/scripts/release.sh" > "$clone.log" 2>&1 || {
    cat "$clone.log" >&2
    exit 1
  }
  echo "released in $clone in $((SECONDS - started)) s"
  grep -E '^(release |  [a-z-]+ [0-9]+ s)' "$clone.log" || true
}
first=$work/first/yanzhou
second=$work/the/second/place/yz
mkdir -p "$(dirname "$first")" "$(dirname "$second")"
release "$first"
release "$second" CCACHE_DISABLE=1

if cmp -s "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS"; then
  echo "both releases are identical:"
  cat "$first/dist/SHA256SUMS"
  (cd "$first/dist" && ls -l --time-style=+ -- *)
  exit 0
fi
echo "the releases differ:" >&2
diff "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS" >&2 || true
while read -r _ file; do
  cmp -s "$first/dist/$file" "$second/dist/$file" && continue
  if command -v diffoscope > /dev/null; then
    diffoscope --text - "$first/dist/$file" "$second/dist/$file" >&2 || true
  else
    cmp -l "$first/dist/$file" "$second/dist/$file" | head -n 40 >&2 || true
  fi
done < "$first/dist/SHA256SUMS"
exit 1
