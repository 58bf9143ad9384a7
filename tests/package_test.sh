#!/usr/bin/env bash
# The program as a desktop installs it: the desktop entry and the metainfo
# pass the freedesktop and AppStream validators and agree with each other
# and with the package; the Debian package holds exactly the program and
# its desktop files, declares a package for every library the program
# loads, and its program, unpacked into a scratch root, opens its window
# on an X server with nothing of the build tree.
#
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
# ldconfig lives in /sbin, which an ordinary user's PATH may leave out.
PATH="$PATH:/usr/sbin:/sbin"
src=$1 build=$2 version=$3
id=org.orvane.Orvane
title="Orvane (by Tellimo)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
key() { sed -n "s/^$2=//p" "$1" | head -n 1; }

# --- The desktop files -------------------------------------------------------
desktop=$src/data/$id.desktop metainfo=$src/data/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 \
  || { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate $metainfo"; }

[ "$(key "$desktop" Icon)" = "$id" ] || fail "the desktop entry's Icon is not $id"
[ -n "$(key "$desktop" 'Name\[ja\]')" ] || fail "the desktop entry has no Japanese name"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $id.desktop"
grep -q "<binary>$(key "$desktop" Exec | cut -d' ' -f1)</binary>" "$metainfo" \
  || fail "the metainfo does not provide the binary that the desktop entry runs"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# --- The package -------------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: cpack made ${#debs[@]} packages" >&2; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

[ "$(dpkg-deb -f "$deb" Package)" = orvane ] || fail "the package is not named orvane"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

expected_files="./usr/bin/orvane
./usr/share/applications/$id.desktop
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/metainfo/$id.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$expected_files" ] || fail "the package holds:
$files
instead of:
$expected_files"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/scalable/apps/$id.svg; do
  cmp -s "$root/usr/share/$f" "$src/data/$(basename "$f")" || fail "the installed $f is not the one in data/"
done

# Every library the program links comes from a package that it depends on,
# and libcups, which it loads at the first print, the fonts it asks for by
# name and Qt's translations come along, and the Qt release whose private
# accessibility bridge it uses.
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/,/ /g') "
program=$root/usr/bin/orvane
! readelf -d "$program" | grep -qE 'RPATH|RUNPATH' || fail "the installed program carries a library search path"
owner_of() {  # the package holding a library, wherever /usr merging put it
  local path
  for path in "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr$1"; do
    dpkg -S "$path" 2>/dev/null | awk -F: 'NR == 1 {print $1}' && return
  done
}
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  library=$(ldconfig -p | awk -v n="$soname" '$1 == n && /x86-64/ && !found {print $NF; found = 1}')
  owner=$(owner_of "$library")
  if [ -z "$owner" ]; then fail "no package holds $soname"; continue; fi
  [[ $depends == *" $owner "* ]] || fail "$soname comes from $owner, which the package does not depend on"
done
for unlinked in libcups2 fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n qt6-base-abi; do
  [[ $depends == *" $unlinked "* ]] || fail "the package does not depend on $unlinked"
done
apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 \
  || { cat "$scratch/apt.log" >&2; fail "apt cannot satisfy the package's dependencies"; }

# --- The installed program on an X server -------------------------------------
# Started by the desktop entry's command from the scratch root's bin, in an
# environment that knows nothing of the build.
exec_line=$(key "$desktop" Exec)
mkdir -m 700 "$scratch/runtime" "$scratch/home"
cat >"$scratch/start.sh" <<EOF
set -u
cd "$scratch/home"
env -i DISPLAY="\$DISPLAY" XAUTHORITY="\${XAUTHORITY:-}" HOME="$scratch/home" \
  XDG_RUNTIME_DIR="$scratch/runtime" PATH="$root/usr/bin:/usr/bin:/bin" QT_QPA_PLATFORM=xcb \
  $exec_line >"$scratch/program.log" 2>&1 &
pid=\$!
for i in \$(seq 200); do
  xwininfo -name "$title" 2>/dev/null | grep -q IsViewable && break
  kill -0 \$pid 2>/dev/null || break
  sleep 0.05
done
info=\$(xwininfo -name "$title" 2>&1)
maps=\$(cat /proc/\$pid/maps 2>/dev/null)
exe=\$(readlink /proc/\$pid/exe)
kill \$pid 2>/dev/null
wait \$pid 2>/dev/null
status=0
echo "\$info" | grep -q IsViewable || { echo "FAIL: no window titled $title"; cat "$scratch/program.log"; status=1; }
echo "\$info" | grep -q 'Width: 1024' && echo "\$info" | grep -q 'Height: 687' \
  || { echo "FAIL: the window is not 1024 x 687"; status=1; }
[ "\$exe" = "$root/usr/bin/orvane" ] || { echo "FAIL: the program run was \$exe"; status=1; }
if echo "\$maps" | grep -F -e "$build" -e "$src/" >/dev/null; then
  echo "FAIL: the program loaded files of the build or source tree:"
  echo "\$maps" | grep -F -e "$build" -e "$src/" | awk '{print \$6}' | sort -u
  status=1
fi
exit \$status
EOF
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$scratch/start.sh" >&2 || fail "the installed program"

if [ $failures -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "the package installs and starts"
