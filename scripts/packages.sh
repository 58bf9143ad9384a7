# The Debian packages the program needs to build and run, those the web page
# needs on top, and those the tests need. Sourced by start.sh, web.sh and
# test.sh.
BUILD_PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev
  libcups2-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
)
WEB_PACKAGES=(
  emscripten node-acorn ninja-build dpkg-dev perl
  python3-fonttools librsvg2-bin
)
TEST_PACKAGES=(
  qt6-base-private-dev desktop-file-utils appstream dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils libxtst-dev
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  chromium
)
