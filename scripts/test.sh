#!/usr/bin/env bash
# Installs what is missing, builds the program and every test, makes the
# Windows package (scripts/windows.sh) and the web page (scripts/web.sh),
# starts the test print queue and runs the whole test suite with CTest: once
# in the normal build, with the Windows package under Wine and the page in
# Chromium, and once in a build with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"

scripts/windows.sh --tests >/dev/null
scripts/web.sh
# The builds are configured by the presets of CMakePresets.json.
cmake --preset linux >/dev/null
cmake --build --preset linux -j"$(nproc)"

# The print tests print to a queue of their own. Where it cannot be set up
# they are skipped with the reason, and the rest of the suite runs as ever.
# ORVANE_TEST_QUEUE names another queue, so that two checkouts can run
# their suites side by side without stopping each other's queue.
queue=${ORVANE_TEST_QUEUE:-OrvaneTestPDF}
if print_dir=$(scripts/cups-test-queue.sh "$queue"); then
  export ORVANE_TEST_PRINTER="$queue" ORVANE_TEST_PDF_DIR="$print_dir"
elif [ $? -eq 3 ]; then
  export ORVANE_TEST_PRINT_SKIP="setting up the test print queue needs root or sudo without a password"
else
  export ORVANE_TEST_PRINT_SKIP="the test print queue could not be set up: see the messages of scripts/cups-test-queue.sh"
fi

ctest --preset linux -j"$(nproc)"

# The whole suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails the run (the test preset sets
# the sanitizers' options). The page's tests, which run no code of this
# build, are not run again.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$(nproc)"
ctest --preset sanitize -j"$(nproc)"
