#!/usr/bin/env bash
# Makes the Windows package in dist/: orvane-VERSION-windows-x64.zip, a
# folder with orvane.exe and everything it loads, and orvane-VERSION-setup.exe,
# its installer. Installs what is missing (with apt-get as root, through sudo
# otherwise), builds Qt for Windows once per machine (scripts/windows-qt.sh)
# and cross-compiles the program in build-windows/ (the preset windows). With
# --tests it builds the test programs of the Windows build too
# (scripts/test.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
packages=("${WINDOWS_PACKAGES[@]}")
tests=OFF
if [ "${1:-}" = --tests ]; then
  tests=ON
  packages+=(libgtest-dev)  # the test programs are built from GoogleTest's sources
fi
scripts/install-packages.sh "${packages[@]}"

qt=$(scripts/windows-qt.sh)
build=build-windows  # the binary folder of the preset windows (CMakePresets.json)
# CMake keeps the Qt it found first: a build made against another Qt (other
# configure options) starts afresh.
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/qt-prefix" 2>/dev/null)" != "$qt" ]; then
  rm -rf "$build"
fi
ORVANE_WINDOWS_QT=$qt cmake --preset windows -DBUILD_TESTING=$tests >/dev/null
echo "$qt" >"$build/qt-prefix"
cmake --build --preset windows --parallel "$(nproc)" >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
source "$build/package.env"

# The zip, made by CPack from the program as it installs (cmake/windows.cmake).
name=orvane-$version-windows-x64
cmake --build "$build" --target package >"$build/package.log" 2>&1 || { cat "$build/package.log" >&2; exit 1; }
mkdir -p dist
zip_file=dist/$name.zip
cp "$build/$name.zip" "$zip_file"

# The installer installs what the zip holds, byte for byte (a second install
# would be stripped anew, with another time stamp in each exe and DLL).
stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage"
(cd "$stage" && cmake -E tar xf "$OLDPWD/$zip_file")

# What the installer copies and the uninstaller removes, file by file.
lists=$stage/lists
mkdir -p "$lists"
program=$(cd "$stage/$name" && pwd)
(
  cd "$program"
  find . -type d | sort | while read -r dir; do
    dir=${dir#.}
    dir=${dir#/}
    out='$INSTDIR'${dir:+\\${dir//\//\\}}
    echo "SetOutPath \"$out\""
    find "./$dir" -maxdepth 1 -type f | sort | while read -r file; do echo "File \"$program/${file#./}\""; done
  done
) >"$lists/install.nsh"
(
  cd "$program"
  find . -type f | sort | while read -r file; do
    file=${file#./}
    echo "Delete \"\$INSTDIR\\${file//\//\\}\""
  done
) >"$lists/uninstall.nsh"
(
  cd "$program"
  find . -mindepth 1 -type d | sort -r | while read -r dir; do
    dir=${dir#./}
    echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""
  done
) >"$lists/folders.nsh"
x86_64-w64-mingw32-strip --strip-all -o "$stage/uninstall.exe" "$uninstall"
setup=dist/orvane-$version-setup.exe
makensis -V2 -DVERSION="$version" -DICON="$icon" -DLISTS="$PWD/$lists" -DUNINSTALL="$PWD/$stage/uninstall.exe" \
  -DSIZE_KB="$(du -sk "$program" | cut -f1)" -DOUTFILE="$PWD/$setup" "$build/installer.nsi"

ls -l "$zip_file" "$setup"
