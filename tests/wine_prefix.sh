#!/usr/bin/env bash
# Makes the Wine prefix that the tests of the Windows package share, afresh
# for each test run: a new prefix in DIR/prefix, the zip unpacked into
# DIR/program, and DIR/orvane, which starts the unpacked program in Wine.
# Wine takes over the CUPS queues as Windows printers, and at each start of
# a program makes the CUPS default its default printer: DIR/orvane names the
# test queue ORVANE_TEST_PRINTER, where there is one, in PRINTER.
#
# Usage: wine_prefix.sh ZIP DIR
set -euo pipefail
zip=$1 dir=$2

rm -rf "$dir"
mkdir -p "$dir/program"
unzip -q "$zip" -d "$dir/program"
exe=$(find "$dir/program" -name orvane.exe)
[ -n "$exe" ] || { echo "FAIL: no orvane.exe in $zip" >&2; exit 1; }

export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# No display: the prefix is made without the dialog that says so.
env -u DISPLAY wineboot --init
wineserver --wait

cat >"$dir/orvane" <<SCRIPT
#!/bin/sh
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='$WINEDLLOVERRIDES'
${ORVANE_TEST_PRINTER:+export PRINTER='$ORVANE_TEST_PRINTER'}
exec wine '$exe' "\$@"
SCRIPT
chmod +x "$dir/orvane"
echo "Wine prefix $WINEPREFIX, program $exe"
