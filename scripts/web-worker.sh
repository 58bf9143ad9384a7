#!/usr/bin/env bash
# Writes the page's service worker into the page's folder (default
# dist/web): the list of its files with their SHA-256 digests, under a
# version that changes with any of them. Run by web.sh after the page is
# put together, and again by whoever changes a file of a built page.
set -euo pipefail
cd "$(dirname "$0")/.."
page=${1:-dist/web}
# Fetched by the page only when a name needs it; kept by the worker then.
later=fonts/ipagp.ttf
files=$(cd "$page" && find . -type f ! -name service-worker.js | sed 's|^\./||' | LC_ALL=C sort)
sums=$(cd "$page" && sha256sum $files)
version=$( (echo "$sums"; sha256sum <web/service-worker.js) | sha256sum | cut -c1-16)
index=$(echo "$sums" | awk '$2 == "index.html" { print $1 }')
entries() { awk '{ printf "%s\"%s\": \"%s\"", (NR == 1 ? "" : ", "), $2, $1 }'; }
list=$( (echo "$index ./"; echo "$sums" | awk -v later="$later" '$2 != later') | entries)
later_list=$(echo "$sums" | awk -v later="$later" '$2 == later' | entries)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" -e "s|@LATER@|$later_list|" web/service-worker.js \
  >"$page/service-worker.js"
