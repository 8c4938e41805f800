#!/usr/bin/env bash
# The portable Windows download: yanzhou-<version>-windows-x64.zip in the build folder, with
# yanzhou.exe, yanzhou-cli.exe, picture\hy.bmp and a short read-me in Chinese. The programs
# are linked statically, so nothing else is needed beside them.
#
# usage: package.sh BUILD_FOLDER
set -euo pipefail
build=$1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=yanzhou-$version-windows-x64
stage=$build/package/$name
rm -rf "$build/package" "$build/$name.zip"
mkdir -p "$stage/picture"
x86_64-w64-mingw32-strip -o "$stage/yanzhou.exe" "$build/src/ui/windows/yanzhou.exe"
x86_64-w64-mingw32-strip -o "$stage/yanzhou-cli.exe" "$build/src/cli/yanzhou-cli.exe"
cp picture/hy.bmp "$stage/picture/"
# UTF-8 with a byte-order mark and CR LF line breaks, so that Notepad shows it as it is.
{
  printf '\xef\xbb\xbf'
  sed 's/$/\r/' <<'README'
砚舟加解密工具 v@VERSION@（Windows 64 位）

使用方法
1. 把本压缩包解压到任意文件夹，无需安装。
2. 双击 yanzhou.exe 启动。程序在“当前文件夹”（通常就是 yanzhou.exe 所在的文件夹）里
   读取启动图片 picture\hy.bmp，并在其中建立 CrypteResult 文件夹存放加密结果。
3. 在左侧“源串”中输入文字，选择 操作 → 加密。结果保存在
   CrypteResult\StrCrypte\Result_n 中（Data.dat、Encode.dat、Select.dat）。
4. 选择 操作 → 解密，在文件夹窗口中进入某个 Result_n 文件夹，程序提示后点击“确定”，
   文字会出现在右侧“解密串”中。

命令行
  yanzhou-cli encrypt [--quiet] [--code-page N] [文件]
  yanzhou-cli decrypt [--quiet] [--code-page N] 文件夹
encrypt 从文件或标准输入读取 UTF-8 文字并输出结果文件夹的路径；decrypt 输出解密后的文字。

注意
- 结果文件夹包含解密所需的一切，它只能防止别人随手打开文件查看，并不是真正的加密。
- 数字、换行和全角标点等按系统的 ANSI 代码页保存，解密时的代码页须与加密时相同。
- 同一结果文件夹在 Windows 与 Linux 版之间可以互相解密。
README
} > "$stage/说明.txt"
sed -i "s/@VERSION@/$version/" "$stage/说明.txt"
python3 scripts/windows/make_zip.py "$stage" "$build/$name.zip"
ls -l "$build/$name.zip" "$stage"/*.exe
