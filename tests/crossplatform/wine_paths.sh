# Sourced by the scripts that hand paths to Windows programs under Wine.
#
# Wine's Z: drive is this machine's root folder, so a Unix path and its Windows path differ
# only in the drive and the slashes: they are turned into each other here, not by winepath.
# Every Wine process costs a start through the busy server of a parallel test run, and
# winepath has been seen there to print nothing, or Wine's "Application could not be
# started" in place of a path.

wine_paths_z_drive=$(readlink "${WINEPREFIX:-$HOME/.wine}/dosdevices/z:" || true)
if [[ $wine_paths_z_drive != / ]]; then
  echo "the Wine prefix's Z: drive is not the root folder (it is '$wine_paths_z_drive')" >&2
  exit 1
fi

# The Windows path of a Unix path (a relative one from the current folder).
windows_path() {
  local path=$1
  [[ $path == /* ]] || path=$PWD/$path
  printf 'Z:%s\n' "${path//\//\\}"
}

# The Unix path of a Windows path on the Z: drive, as a Windows program printed it.
unix_path() {
  local path=${1%$'\r'}
  if [[ $path != [Zz]:\\* ]]; then
    echo "not a path on the Z: drive: $path" >&2
    return 1
  fi
  path=${path:2}
  printf '%s\n' "${path//\\//}"
}
