#!/usr/bin/env bash
# Builds Qt for 64-bit Windows with MinGW-w64 from Debian's own qt6-base
# source, of the same version as the Qt the Linux build uses, and prints the
# folder it is installed in. Built once per machine: the result is kept in
# ORVANE_WINDOWS_CACHE (default ~/.cache/orvane), under a name made of the Qt
# version and a digest of the configure options and the toolchain, so a run
# with the same inputs only prints the folder. Installs nothing: windows.sh
# installs WINDOWS_PACKAGES of scripts/packages.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

say() { echo "windows-qt: $*" >&2; }

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
toolchain=$checkout/cmake/mingw-w64-x86_64.cmake
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

# Only what the program uses: Core, Gui and Widgets with the Windows
# platform plugin and style; the program prints with GDI itself, so no
# PrintSupport. Debian's source leaves out the Wintab header that tablet
# events need; a pen still comes through Windows' pointer messages. The 6.4
# Windows platform plugin needs OpenGL to compile. Text goes through GDI,
# Qt 6.4's default there; DirectWrite would bring Direct2D and a second
# platform plugin along, FreeType a font engine and the offscreen plugin.
# Without HarfBuzz the text takes GDI's own advances; the window's texts,
# Japanese and Latin, need no shaping beyond that.
# Of the widgets, the graphics view, style sheets, the file, colour and font
# dialogs and the other widgets the window never shows are left out, as
# are PDF and Markdown; what the program shows keeps what it needs.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_tabletevent=OFF
  -DINPUT_opengl=desktop
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_direct2d=OFF
  -DFEATURE_directwrite=OFF
  -DFEATURE_freetype=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_pdf=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_style_stylesheet=OFF
  -DFEATURE_graphicsview=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_dockwidget=OFF
  -DFEATURE_toolbox=OFF
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_filedialog=OFF
  -DFEATURE_fscompleter=OFF
  -DFEATURE_errormessage=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_splashscreen=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_columnview=OFF
  -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_textbrowser=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_harfbuzz=OFF
)
key=$( (echo "$version"; printf '%s\n' "${options[@]}"; cat "$toolchain"; x86_64-w64-mingw32-g++-posix -dumpfullversion) \
  | sha256sum | cut -c1-12)
cache=${ORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane}
prefix=$cache/qt-${version//[^A-Za-z0-9.+-]/_}-mingw-w64-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
say "building Qt $version for Windows in $work; the result goes to $prefix"

# The source of the very version the host Qt is, through an apt set-up of
# its own (scripts/deb-source.sh); the system's is left as it is.
fetched=$(scripts/deb-source.sh "$work" qt6-base "$version")
eval "$fetched"
source_dir=$DEB_SOURCE_DIR

rm -rf "$prefix"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  "${options[@]}" >"$work/configure.log" 2>&1 \
  || { tail -n 60 "$work/configure.log" >&2; say "configuring Qt failed"; exit 1; }
cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 \
  || { grep -A 30 -m 3 '^FAILED:' "$work/build.log" >&2; say "building Qt failed"; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 \
  || { tail -n 30 "$work/install.log" >&2; say "installing Qt failed"; exit 1; }
printf '%s\n' "$version" "${options[@]}" >"$prefix/.complete"
echo "$prefix"
