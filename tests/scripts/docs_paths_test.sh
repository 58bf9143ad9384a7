#!/usr/bin/env bash
# Every file and folder of the checkout that the README and docs/ name in
# backticks is there: a path from the top of the checkout as it stands, a
# bare file name somewhere in it; and every link from one document to
# another leads to a file and to a heading of it. A path counts as one of
# the checkout's when its first folder is; what the builds, the installs and
# the machine make (build/, dist/, /usr/..., the page's orvane.js) is not
# looked for.
#
# Usage: docs_paths_test.sh CHECKOUT
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

generated='^(build|build-[a-z]+|dist|bin|share|lib|~|\$|/|[A-Z]:|fonts/|program/|prefix/|translations/|platforms/|styles/|orvane-[0-9])'
made_by_builds='^(orvane\.js|package\.env|install_manifest\.txt)$'
source_file='\.(cpp|h|sh|py|cmake|txt|json|html|js|nsi|in|ppd|patch|md|svg|xml|desktop|webmanifest)$'
# The anchors of a document's headings, as GitHub makes them.
headings_of() {
  sed -n 's/^#\{1,6\} //p' "$1" | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

failures=0
for doc in README.md docs/*.md; do
  [ -f "$doc" ] || continue
  while IFS= read -r name; do
    path=${name%/}
    case $path in
      *' '* | *'<'* | *'*'* | :* | *=* | *://*) continue ;;
    esac
    if [[ $path == */* ]]; then
      [[ $path =~ $generated ]] && continue
      [ -d "${path%%/*}" ] || continue
      [ -e "$path" ] && continue
      echo "FAIL: $doc names $name, which is not in the checkout" >&2
      failures=$((failures + 1))
    elif [[ $path =~ $source_file ]] && ! [[ $path =~ $made_by_builds ]]; then
      [ -n "$(find . -path ./build -prune -o -path './build-*' -prune -o -path ./dist -prune -o -path ./.git -prune \
        -o -name "$path" -print -quit)" ] && continue
      echo "FAIL: $doc names $name, which no folder of the checkout holds" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -o '`[^`]*`' "$doc" | tr -d '`' | sort -u)
  # Links to other documents of the checkout, and to their headings.
  while IFS= read -r link; do
    target=${link%%#*} anchor=
    [[ $link == *'#'* ]] && anchor=${link#*#}
    file=$doc
    [ -n "$target" ] && file=$(dirname "$doc")/$target
    if [ ! -e "$file" ]; then
      echo "FAIL: $doc links to $target, which is not there" >&2
      failures=$((failures + 1))
    elif [ -n "$anchor" ] && ! headings_of "$file" | grep -qxF -- "$anchor"; then
      echo "FAIL: $doc links to $link, a heading $file does not have" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -o '](\([^)]*\))' "$doc" | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z]*:' | sort -u)
done
[ "$failures" -eq 0 ] || { echo "$failures names or links that lead nowhere" >&2; exit 1; }
echo "every file the README and docs/ name is in the checkout"
