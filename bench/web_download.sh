#!/usr/bin/env bash
# The web page's first visit on a school's line (10 Mbit/s, 100 ms): the
# bytes each file takes from a server that does not compress and from one
# that sends gzip -9, their sums, and the time to the first drawn window,
# measured in Chromium with its network so held and computed from the bytes
# (bench/web_download.py says how). RUNS first visits each (3 unless given).
# Run it after scripts/web.sh; PAGE names another page folder than dist/web.
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 bench/web_download.py "${PAGE:-dist/web}" --runs "${1:-3}"
