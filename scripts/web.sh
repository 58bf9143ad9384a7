#!/usr/bin/env bash
# Builds the program as a web page: installs what is missing, builds Qt for
# WebAssembly if this machine has not built it yet (scripts/qt-wasm.sh),
# builds the program with it in build-web/ and leaves in dist/web/ a folder
# that any web server can serve as it is. Prints the page's files with their
# sizes as served compressed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

wasm=$(scripts/qt-wasm.sh)
eval "$wasm"
export QT_WASM EMSDK EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs

TIMEFORMAT="web: the program built in %0R s (CPU: %0U s user, %0S s system)"
# CMake keeps the Qt a build folder was first made with: a folder made with
# another Qt (a change of its options or patches) starts afresh.
if [ "$(cat build-web/qt-wasm.txt 2>/dev/null)" != "$QT_WASM" ]; then
  rm -rf build-web
fi
time {
  cmake --preset web >/dev/null
  echo "$QT_WASM" >build-web/qt-wasm.txt
  cmake --build --preset web
}

page=dist/web
rm -rf "$page"
mkdir -p "$page/fonts"
cp web/index.html web/manifest.webmanifest "$page/"
cp build-web/bin/orvane.js "$page/"
# The program compressed as the page's own file, so that a server that
# compresses nothing sends it small too; the page unpacks it as it arrives
# (zopfli's gzip, 4 % smaller than gzip -9's).
zopfli --i5 -c build-web/bin/orvane.wasm >"$page/orvane.wasm.gz"
cp data/org.orvane.Orvane.svg "$page/icon.svg"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" data/org.orvane.Orvane.svg -o "$page/icon-$size.png"
done
# Of the Gothic face the glyphs of the window's and the page's own texts,
# as the desktop build cuts it (ui/CMakeLists.txt), and beside them the face
# whole, which the page fetches only for a name that needs it; of the
# Mincho face only the nine letters.
/usr/bin/python3 scripts/cut-font.py /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$page/fonts/window-gothic.ttf" \
  "Orvane Window Gothic" --literals-of ui/*.cpp ui/*.h ui/*/*.cpp ui/*/*.h --text "$(cat web/index.html)"
cp /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$page/fonts/ipagp.ttf"
/usr/bin/python3 scripts/cut-font.py /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf "$page/fonts/letters.ttf" "Orvane Letters" \
  --text ＡＢＣDＥＦＧＰＱ --text-only
cp web/fonts-README.txt "$page/fonts/README.txt"
zcat -f /usr/share/doc/fonts-ipafont-gothic/copyright >"$page/fonts/LICENSE.txt"

# The service worker knows every file of the page by its digest.
scripts/web-worker.sh "$page"

echo "web: $page/ (compressed as gzip -9 serves it; the full Gothic face only for a name that needs it):"
total=0
for file in $(cd "$page" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); do
  size=$(gzip -9c "$page/$file" | wc -c)
  [ "$file" = fonts/ipagp.ttf ] || total=$((total + size))
  printf '  %-24s %10d bytes, %10d compressed\n' "$file" "$(stat -c %s "$page/$file")" "$size"
done
awk -v total="$total" 'BEGIN { printf "web: a first visit downloads %d bytes (%.2f MiB) compressed\n", total, total / 1048576 }'
