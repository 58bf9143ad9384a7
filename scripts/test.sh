#!/usr/bin/env bash
# Installs what is missing, builds the program and every test, starts the
# test print queue and runs the whole test suite with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)"

cd build
ctest --output-on-failure -j"$(nproc)"
