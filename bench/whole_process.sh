#!/usr/bin/env bash
# The whole-process benchmark on an X server of its own (Xvfb): the program,
# the floor (a bare Qt window of the same size) and the floor with one
# Japanese caption, one after the other, driven by the same pointer stream;
# medians of RUNS runs (5 unless given), the ratios orvane/floor last. Further arguments go to the driver
# (--cpu C pins both programs to core C; --perf-record FILE records the
# program's first run with perf; --scale S shows all three windows at S
# device pixels a pixel, through the same QT_SCALE_FACTOR, on a 3840 x 2160
# screen, where Orvane's window fits at that scale up to 3.1). Run it after a build of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift $(( $# > 0 ? 1 : 0 ))
screen=1280x1024
arguments=("$@")
for (( i = 0; i + 1 < ${#arguments[@]}; ++i )); do
  if [ "${arguments[i]}" = --scale ]; then
    export QT_SCALE_FACTOR=${arguments[i + 1]}
    screen=3840x2160
  fi
done
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export QT_QPA_PLATFORM=xcb
# A session's runtime folder, as a desktop gives every program one.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" \
  build/bin/orvane-whole-process --runs "$runs" "$@" build/bin/orvane build/bin/orvane-bare-window \
  build/bin/orvane-bare-caption-window
