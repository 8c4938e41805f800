#!/usr/bin/env bash
# A release from the committed tree: HEAD is exported into a temporary folder and built
# there, and dist/ receives
#   yanzhou-<version>.tar.gz                the source
#   yanzhou_<version>_amd64.deb             the Debian package (cpack, as README's package section)
#   yanzhou-<version>-windows-x64.zip       the portable Windows download
#   yanzhou-<version>-windows-x64.msi       the Windows installer
#   SHA256SUMS                              over the four
# Two runs on one commit give the same bytes, in whatever folder they run: every time is the
# commit's (SOURCE_DATE_EPOCH), no build path enters a binary (-ffile-prefix-map), archive
# members are sorted with fixed times and owners, the Windows programs carry no link time and
# the installer's codes come from the version and the commit. scripts/release-twice.sh
# checks that.
#
# usage: bash scripts/release.sh   (from a clone; uncommitted changes are not released)
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8 TZ=UTC
umask 022
started=$SECONDS
# Where the time goes, printed at the end: each step's time, and the processor time its
# programs took (user and system), which other work on the machine does not inflate.
timings=()
phase_started=$SECONDS
phase_cpu=0
# Sets children_cpu to the processor seconds of every program this script has waited for.
read_children_cpu() {
  times > "$work/times"
  children_cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
                                printf "%d", total }' "$work/times")
}
phase_done() {
  read_children_cpu
  timings+=("$1 $((SECONDS - phase_started)) s (CPU $((children_cpu - phase_cpu)) s)")
  phase_started=$SECONDS
  phase_cpu=$children_cpu
}

work=$(mktemp -d "${TMPDIR:-/tmp}/yanzhou-release.XXXXXX")
# The builds' logs go with the temporary folder; a failed build shows the end of its own.
finish() {
  local status=$?
  if ((status)); then tail -n 40 "$work"/*.log >&2 2> /dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT
source=$work/source
mkdir -p "$source"
git archive HEAD | tar -x -C "$source"
version=$(sed -n 's/^project(yanzhou VERSION \([^ ]*\) .*/\1/p' "$source/CMakeLists.txt")
[[ -n $version ]] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
dist=$repository/dist
rm -rf "$dist"
mkdir -p "$dist"
phase_done "export"

# The source: git archive gives every member the commit's time, owner root and git's order.
git archive --format=tar --prefix="yanzhou-$version/" HEAD | gzip -9 -n > "$dist/yanzhou-$version.tar.gz"
phase_done "source-tar"

# Built inside the exported tree; its path, whatever it is, becomes "." in the binaries.
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
path_free="-ffile-prefix-map=$source=."
cd "$source"

# The Debian package, configured for /usr as the README's package section does.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DYANZHOU_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$path_free" \
  "${launcher[@]}" > "$work/package.log"
cmake --build build/package --parallel "$(nproc)" >> "$work/package.log"
phase_done "linux-build"
(cd build/package && cpack -G DEB >> "$work/package.log")
phase_done "cpack-deb"
cp build/package/yanzhou_"$version"_amd64.deb "$dist/"

# The Windows programs, their zip and their installer.
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DYANZHOU_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
  -DCMAKE_CXX_FLAGS="$path_free" "${launcher[@]}" > "$work/windows.log"
cmake --build build/windows --parallel "$(nproc)" --target yanzhou yanzhou-cli >> "$work/windows.log"
phase_done "windows-build"
bash scripts/windows/package.sh build/windows >> "$work/windows.log"
phase_done "windows-zip"
YANZHOU_COMMIT=$commit bash scripts/windows/installer.sh build/windows >> "$work/windows.log"
phase_done "windows-msi"
cp build/windows/yanzhou-"$version"-windows-x64.zip build/windows/yanzhou-"$version"-windows-x64.msi "$dist/"

cd "$dist"
sha256sum yanzhou-"$version".tar.gz yanzhou_"$version"_amd64.deb \
  yanzhou-"$version"-windows-x64.zip yanzhou-"$version"-windows-x64.msi > SHA256SUMS
read_children_cpu
echo "release $version of $commit in $((SECONDS - started)) s (CPU $children_cpu s):"
printf '  %s\n' "${timings[@]}"
ls -l "$dist"
cat SHA256SUMS
