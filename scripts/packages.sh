# The Debian packages the program needs to build and run, and those the
# tests need on top. Sourced by start.sh and test.sh.
BUILD_PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev
  libcups2-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
)
TEST_PACKAGES=(
  qt6-base-private-dev desktop-file-utils appstream dpkg-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils libxtst-dev
  dbus-daemon at-spi2-core python3-pyatspi
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
)
