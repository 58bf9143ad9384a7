#!/usr/bin/env bash
# The Windows package as scripts/windows.sh leaves it: the zip holds one
# folder with orvane.exe (carrying its icon and version) and what it loads,
# stripped of every symbol, in under 30 MiB; the installer, run silently in
# the tests' Wine prefix, puts exactly those files under Program Files with
# an uninstaller, a Start-menu entry that starts the program in its folder
# and an entry in the list of installed programs; the uninstaller, run
# silently, removes them all again. The exe, the installer and the list of
# installed programs give the program one name.
#
# Usage: windows_package_test.sh ZIP SETUP VERSION TEST_PROGRAMS (WINEPREFIX
# names the prefix; TEST_PROGRAMS holds version_texts.exe and shortcut.exe of
# the Windows build)
set -euo pipefail
zip=$1 setup=$2 version=$3 programs=$4
name=三角形の内角
product="三角形の内角 (Orvane)"
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane'
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY

# --- The zip ----------------------------------------------------------------
size=$(stat -c %s "$zip")
echo "zip: $(basename "$zip"), $size bytes; installer: $(basename "$setup"), $(stat -c %s "$setup") bytes"
[ "$size" -lt $((30 * 1024 * 1024)) ] || fail "the zip has $size bytes, 30 MiB or more"
unzip -q "$zip" -d "$scratch/zip"
folder=$scratch/zip/orvane-$version-windows-x64
[ -d "$folder" ] || fail "the zip does not hold the folder orvane-$version-windows-x64"
expected="Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
orvane.exe
platforms/qwindows.dll
styles/qwindowsvistastyle.dll
translations/qtbase_ja.qm"
files=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the zip's folder holds:
$files
instead of:
$expected"
for binary in $(cd "$folder" && find . -name '*.exe' -o -name '*.dll'); do
  ! x86_64-w64-mingw32-objdump -h "$folder/$binary" | grep -q '\.debug_' || fail "$binary is not stripped"
  x86_64-w64-mingw32-objdump -t "$folder/$binary" | grep -qx 'no symbols' || fail "$binary keeps a symbol table"
done
exe=$folder/orvane.exe
# Qt gives its windows the icon of this name.
wrestool -l "$exe" | grep -q -- "--type=14 --name='IDI_ICON1'" || fail "orvane.exe carries no icon IDI_ICON1"
# The version texts as Explorer and the Task Manager read them.
version_texts() { wine "$programs/version_texts.exe" "$(winepath -w "$1")" | tr -d '\r'; }
for file in "$exe" "$setup"; do
  texts=$(version_texts "$file")
  for line in "ProductName=$product" "ProductVersion=$version"; do
    grep -qxF "$line" <<<"$texts" || fail "$(basename "$file")'s version information does not say $line:
$texts"
  done
done
grep -qxF "FileDescription=$product" <<<"$(version_texts "$exe")" || fail "orvane.exe is not described as $product"

# --- The installer and the uninstaller in Wine ---------------------------------
drive=$WINEPREFIX/drive_c
installed=$drive/Program\ Files/Orvane
link=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/$name.lnk
registry() {  # the uninstall entry as regedit exports it, or nothing
  rm -f "$scratch/entry.reg"
  wine regedit /E "$(winepath -w "$scratch/entry.reg")" "$key" >/dev/null 2>&1 || true
  wineserver --wait
  [ -f "$scratch/entry.reg" ] && iconv -f UTF-16LE -t UTF-8 "$scratch/entry.reg" | tr -d '\r'
}

wine "$setup" /S || fail "the silent install ended with status $?"
wineserver --wait
[ -f "$installed/orvane.exe" ] || fail "orvane.exe is not under Program Files"
[ -f "$installed/uninstall.exe" ] && [ -f "$installed/uninstaller.exe" ] || fail "no uninstaller beside orvane.exe"
x86_64-w64-mingw32-objdump -t "$installed/uninstall.exe" | grep -qx 'no symbols' || fail "uninstall.exe keeps a symbol table"
installed_files=$(cd "$installed" && find . -type f ! -name uninstall.exe ! -name uninstaller.exe | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed_files" = "$expected" ] || fail "the install holds:
$installed_files"
for file in $expected; do cmp -s "$folder/$file" "$installed/$file" || fail "the installed $file is not the zip's"; done
[ -f "$link" ] || fail "no Start-menu entry $name"
entry=$(registry)
grep -qF "\"DisplayName\"=\"$product\"" <<<"$entry" || fail "no installed-programs entry named $product:
$entry"
grep -q "\"DisplayVersion\"=\"$version\"" <<<"$entry" || fail "the installed-programs entry is not of version $version"
grep -qF '"QuietUninstallString"="\"C:\\Program Files\\Orvane\\uninstall.exe\" /S"' <<<"$entry" \
  || fail "the installed-programs entry does not uninstall silently with uninstall.exe /S"
shortcut=$(wine "$programs/shortcut.exe" "$(winepath -w "$link")" | tr -d '\r')
for line in 'program=C:\Program Files\Orvane\orvane.exe' 'folder=C:\Program Files\Orvane'; do
  grep -qxF "$line" <<<"$shortcut" || fail "the Start-menu entry does not say $line:
$shortcut"
done

# The uninstaller proper, started by itself, hands its work to a copy of
# itself and returns at once: wait for every process of the prefix.
wine "$installed/uninstaller.exe" /S || fail "the silent uninstall ended with status $?"
wineserver --wait
[ ! -e "$installed" ] || fail "the uninstall left $(cd "$installed" && find . | tr '\n' ' ')"
[ ! -e "$link" ] || fail "the uninstall left the Start-menu entry"
[ -z "$(registry)" ] || fail "the uninstall left the installed-programs entry"

if [ $failures -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "the Windows package installs and uninstalls"
