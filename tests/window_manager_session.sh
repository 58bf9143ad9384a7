#!/bin/sh
# Runs the test program given as $1 under xvfb-run's server with a window
# manager (openbox) and the screen's ratio at 1.5 (Xft.dpi 144, as a
# desktop at 150 % sets it). The window manager connects first, so that the
# server keeps the resource once xrdb has set it.
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# It is ready once it has said where the free area is; on a loaded machine
# (the sanitizer build's suite beside other work) that can take tens of
# seconds.
ready=no
for i in $(seq 1800); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window \
    && xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= [0-9]'; then
    ready=yes
    break
  fi
  sleep 0.05
done
if [ $ready = no ]; then
  echo "openbox did not say where the free area is within 90 s" >&2
  kill $manager 2>/dev/null
  exit 1
fi
# Further arguments divide the screen into monitors, each as xrandr's
# --setmonitor takes it: "NAME WIDTH/MMxHEIGHT/MM+X+Y OUTPUT".
program=$1
shift
for monitor in "$@"; do
  # shellcheck disable=SC2086
  xrandr --setmonitor $monitor >/dev/null || exit 1
done
echo "Xft.dpi: 144" | xrdb -nocpp -merge -
QT_ENABLE_HIGHDPI_SCALING=0 "$program"
status=$?
kill $manager
exit $status
