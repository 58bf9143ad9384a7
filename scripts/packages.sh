# The Debian packages the program needs to build and run, those the web page
# and the Windows package need on top, and those the tests need. Sourced by
# start.sh, web.sh, windows.sh and test.sh.
BUILD_PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev
  libcups2-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  qt6-translations-l10n
  python3-fonttools
)
WEB_PACKAGES=(
  emscripten node-acorn ninja-build dpkg-dev perl patch
  librsvg2-bin zopfli
)
TEST_PACKAGES=(
  desktop-file-utils appstream dpkg-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils libxtst-dev x11-xserver-utils
  dbus-daemon at-spi2-core python3-pyatspi
  orca speech-dispatcher openbox xdotool locales
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  chromium chromium-driver firefox-esr webkit2gtk-driver
  python3-selenium python3-websocket python3-pil gir1.2-webkit2-4.1
)
# The Windows package (scripts/windows.sh): Debian's qt6-base source built
# with MinGW-w64 against the host's Qt tools, the icon and installer tools
# (CPack makes the zip itself);
# and Wine to run the package's tests.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev perl
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  librsvg2-bin icoutils nsis
)
WINDOWS_TEST_PACKAGES=(
  wine wine64 unzip xvfb xauth x11-utils
)
