#!/usr/bin/env bash
# Builds Qt for WebAssembly once per machine: qtbase from Debian's qt6-base
# source package, compiled with Debian's emscripten, installed into a cache
# outside the checkout. Installs nothing: the caller installs WEB_PACKAGES of
# scripts/packages.sh first.
#
# The cache is ORVANE_CACHE (default ${XDG_CACHE_HOME:-$HOME/.cache}/orvane).
# Each build lies in a folder named by the Qt source version and a digest of
# everything that shapes it (configure options, emscripten version, the
# patches below), so a change of any builds afresh beside the old one.
#
# Prints two lines on stdout, the shell assignments the program's build needs:
#   QT_WASM=<installed Qt>  EMSDK=<emsdk-shaped folder of Debian's emscripten>
# Everything else goes to stderr.
set -euo pipefail

QT_SOURCE_PACKAGE=qt6-base
QT_VERSION=6.4.2
# Only what the page shows: no print support (the browser prints the
# window's picture), no PDF or Markdown, no style sheets or graphics view,
# none of the dialogs and widgets the window never shows. Each left out is
# build time saved on a small machine's first run. Optimised for speed, not
# size: since the page is composed on a 2D canvas, a Qt built with
# -optimize-size costs a drag about 1 ms a move more of the page's main
# thread at ratio 2 (8.4 against 7.3 ms), for 0.6 MB less to download.
CONFIGURE_OPTIONS=(
  -release -static
  -no-feature-thread -no-rpath
  -no-feature-network -no-feature-sql -no-feature-dbus -no-feature-xml
  -no-feature-testlib -no-feature-concurrent
  -no-feature-printsupport -no-feature-pdf
  -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-textodfwriter
  -no-feature-syntaxhighlighter -no-feature-style-stylesheet -no-feature-graphicsview
  -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox -no-feature-calendarwidget
  -no-feature-datetimeedit -no-feature-colordialog -no-feature-fontdialog
  -no-feature-fontcombobox -no-feature-filedialog -no-feature-fscompleter
  -no-feature-errormessage -no-feature-wizard -no-feature-splashscreen -no-feature-undoview
  -no-feature-columnview -no-feature-datawidgetmapper -no-feature-textbrowser
  -no-feature-lcdnumber -no-feature-dial -no-feature-keysequenceedit
  -no-feature-commandlinkbutton
  -nomake examples -nomake tests
)

# Small mends of Qt's own sources for the browser, from
# scripts/qt-wasm-patches/, each for a fault the page cannot work around:
# - touch-cancel-and-fingers-outside.patch: a touch cancel left its fingers
#   in the list of fingers down, and a touch event whose fingers all lay
#   outside every window was handed to a window that was never chosen (an
#   uninitialised pointer): several fingers froze the page for good. Now a
#   cancel ends every finger, a finger outside stays with the window its
#   touch went to (so its lift arrives), a finger that went down elsewhere on
#   the page (a hand resting beside the window) is left out, as its lift never
#   comes to the window, and an event that reaches no window is dropped.
# - hit-tests-in-platform-pixels.patch: the compositor tested the pointer's
#   and the fingers' points, which come in the canvas's CSS pixels, against
#   the windows' device-independent geometry and made their window-local
#   points with it, and exposed a window by its device-independent size: once
#   the program sets its screen a scale factor of its own (to fit the page),
#   presses outside the window's part at 1:1 were lost, points inside landed
#   off by the factor, and an expose repainted part of the window. Now each
#   is made with the platform window's own geometry, in CSS pixels.
# - painter-ratio-below-one.patch: the painter took a device pixel ratio
#   below 1 for 1 and set up its transform for a ratio above 1 only, so a
#   window the page shows smaller than its own pixels (a Chromebook's tab,
#   0.93) was painted at 1, cut off and in pieces; now it is painted at its
#   ratio, as any other.
# - compose-on-a-2d-canvas.patch: the compositor drew every window whole into
#   a WebGL canvas every frame, from a texture it uploaded each window's
#   changes into, and a browser that composites the page without a GPU (a
#   Chromebook's software path, every headless browser) read the whole
#   canvas back every frame: a drag cost the page's main thread 41-54 ms a
#   move at ratio 2, more than a frame. Windows that are all raster windows
#   (this program's) are now composed on a 2D canvas, which keeps its pixels:
#   a frame puts only the backing stores' changed rectangles on it, straight
#   from their images, and the background, the windows and their title bars
#   are drawn whole only when anything else of them changed (a window shown,
#   hidden, moved, raised, activated, the canvas resized) or a change reaches
#   under a window above. A page with an OpenGL window keeps the WebGL path.
QT_PATCHES=(
  touch-cancel-and-fingers-outside.patch
  hit-tests-in-platform-pixels.patch
  painter-ratio-below-one.patch
  compose-on-a-2d-canvas.patch
)
patches="$(cd "$(dirname "$0")" && pwd)/qt-wasm-patches"

cache=${ORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane}
say() { echo "qt-wasm: $*" >&2; }

# Emscripten's tools run on Debian's own Python, whatever python3 PATH finds.
export EMSDK_PYTHON=/usr/bin/python3
# Emscripten's last JavaScript pass needs acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs

# Qt's CMake helpers find emscripten through an emsdk-shaped folder: EMSDK
# names it, its .emscripten gives the root below it, and that root holds
# emcc, em++ and the rest of emscripten.
emsdk="$cache/emsdk"
emroot="$emsdk/upstream/emscripten"
mkdir -p "$emroot"
for entry in /usr/share/emscripten/* /usr/share/emscripten/.emscripten; do
  ln -sfn "$entry" "$emroot/$(basename "$entry")"
done
for tool in emcc em++ emar emranlib emcmake emconfigure emmake; do
  ln -sfn "/usr/bin/$tool" "$emroot/$tool"
done
echo "EMSCRIPTEN_ROOT = '/upstream/emscripten'" >"$emsdk/.emscripten"
export EMSDK="$emsdk"

emscripten_version=$(cat /usr/share/emscripten/emscripten-version.txt)
key=$( (printf '%s\n' "$QT_VERSION" "emscripten $emscripten_version" "${CONFIGURE_OPTIONS[@]}"
        for patch in "${QT_PATCHES[@]}"; do echo "$patch"; cat "$patches/$patch"; done) | sha256sum | cut -c1-12)
prefix="$cache/qt-$QT_VERSION-wasm-$key"

if [ ! -e "$prefix/.built" ]; then
  work="$cache/build-qt-$QT_VERSION-wasm-$key"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"

  # The newest source of the release through an apt set-up of its own
  # (deb-source.sh): the system's apt set-up stays as it is and no root is
  # needed.
  say "fetching the $QT_SOURCE_PACKAGE $QT_VERSION source"
  fetched=$("$(dirname "$0")/deb-source.sh" "$work" "$QT_SOURCE_PACKAGE" "$QT_VERSION*")
  eval "$fetched"
  source_version=$DEB_SOURCE_VERSION
  source_dir=$DEB_SOURCE_DIR
  for patch in "${QT_PATCHES[@]}"; do
    say "applying $patch"
    patch -d "$source_dir" -p1 --forward --quiet <"$patches/$patch" >&2
  done

  say "building Qt $source_version for WebAssembly into $prefix"
  mkdir -p "$work/build"
  TIMEFORMAT="qt-wasm: Qt built in %0R s (CPU: %0U s user, %0S s system)"
  time (
    cd "$work/build"
    "$source_dir/configure" -prefix "$prefix" -platform wasm-emscripten -qt-host-path /usr \
      "${CONFIGURE_OPTIONS[@]}" -- -G Ninja -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" >&2
    cmake --build . --parallel "$(nproc)" >&2
    cmake --install . >&2
  )
  echo "$source_version" >"$prefix/.built"
  rm -rf "$work"
fi

echo "QT_WASM=$prefix"
echo "EMSDK=$emsdk"
