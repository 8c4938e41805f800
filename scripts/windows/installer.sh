#!/usr/bin/env bash
# The Windows installer: yanzhou-<version>-windows-x64.msi in the build folder, built with
# wixl from packaging/windows/yanzhou.wxs out of the files of the portable zip (package.sh
# makes them first). Per user, without an administrator; see the WiX source.
#
# Two builds of one commit give the same file: the product code comes from the version, the
# package code from the version and the commit, every date from SOURCE_DATE_EPOCH (without
# it, the commit's time). The commit is YANZHOU_COMMIT, else the checkout's HEAD.
#
# usage: installer.sh BUILD_FOLDER [VERSION OUTPUT]
#   VERSION and OUTPUT stand in for the project's version and the package's name, for the
#   test of an upgrade, which needs an older version of the same files.
set -euo pipefail
build=$1
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
version=${2:-$project_version}
files=$build/package/yanzhou-$project_version-windows-x64
msi=${3:-$build/yanzhou-$version-windows-x64.msi}
[[ -f $files/yanzhou.exe ]] || { echo "no $files/yanzhou.exe: run package.sh first" >&2; exit 1; }
commit=${YANZHOU_COMMIT:-$(git rev-parse HEAD 2> /dev/null || echo uncommitted)}
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2> /dev/null || echo 0)}

# Codes that stay the same from build to build: a fixed namespace and what they stand for.
code() {
  python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID("48aabb8c-01a7-4e00-93ed-71ef4368ea00"), sys.argv[1])).upper())' "$1"
}
product_code=$(code "yanzhou product $version")
package_code=$(code "yanzhou package $version $commit")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The cabinet keeps each file's time.
cp -r "$files" "$work/files"
find "$work/files" -exec touch -h -d "@$epoch" {} +

rm -f "$msi"
cp "$build/src/ui/windows/yanzhou.ico" "$work/"
# wixl finds the files only by paths relative to the folder it runs in.
wxs=$PWD/packaging/windows/yanzhou.wxs
(cd "$work" && wixl --arch x64 -D Version="$version" -D ProductCode="$product_code" \
  -D Files=files -D Icon=yanzhou.ico -o package.msi "$wxs")

# The texts wixl cannot write (see the WiX source), under the Chinese code page.
printf '\r\n\r\n936\t_ForceCodepage\r\n' > "$work/_ForceCodepage.idt"
msibuild "$work/package.msi" -i "$work/_ForceCodepage.idt" \
  -q "UPDATE Property SET Value = '砚舟加解密工具' WHERE Property = 'ProductName'" \
  -q "UPDATE File SET FileName = 'SHUOMING.TXT|说明.txt' WHERE File = 'readme.txt'" \
  -q "UPDATE Shortcut SET Name = 'YANZHOU|砚舟加解密工具', Description = '砚舟加解密工具' WHERE Shortcut = 'yanzhou.lnk'" \
  -q "UPDATE LaunchCondition SET Description = '已经安装了更新版本的砚舟加解密工具，不能用较旧的版本替换它。' WHERE Condition = 'NOT WIX_DOWNGRADE_DETECTED'" \
  -s "砚舟加解密工具 $version" yanzhou "x64;2052" "{$package_code}"
# olefile is Debian's (python3-olefile), for the system's Python.
/usr/bin/python3 scripts/windows/msi_dates.py "$work/package.msi" "$epoch"
touch -d "@$epoch" "$work/package.msi"
mv "$work/package.msi" "$msi"
ls -l "$msi"
