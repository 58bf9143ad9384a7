#!/usr/bin/env bash
# A drag in the web page in Chromium against the same drag in the desktop
# program (bench/web_drag.py says what is measured): CPU a move of the
# browser's processes and the renderer's main thread at each ratio, the
# desktop's in the same run. RUNS runs each (3 unless given). Run it after
# scripts/web.sh and a build of build/; PAGE names another page folder,
# TRACE=1 traces a run more at each ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 bench/web_drag.py "${PAGE:-dist/web}" --runs "${1:-3}" --ratios "${RATIOS:-1,2}" ${TRACE:+--trace}
