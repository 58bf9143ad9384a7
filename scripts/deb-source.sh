#!/usr/bin/env bash
# Fetches a Debian source package into a folder through an apt set-up of its
# own, kept in that folder: the deb-src twins of this machine's enabled deb
# sources (same URIs, suites, components and options), its own package lists
# and cache. The system's apt set-up is read, never changed, and no root is
# needed.
#
#   scripts/deb-source.sh FOLDER PACKAGE VERSION
#
# VERSION is a Debian version (6.4.2+dfsg-10), or an upstream version
# followed by '*' (6.4.2*) for the newest source of that release the
# archives hold. Prints two shell assignments on stdout,
#   DEB_SOURCE_VERSION=<the version fetched>  DEB_SOURCE_DIR=<the unpacked source>
# and everything else on stderr.
#
# Sourced, it only defines the functions (the tests call them on a set-up
# of their own).

# Writes the deb-src twins of the deb entries of a one-line-style list
# (sources.list, *.list): commented lines are left out.
deb_source_twins_of_list() {
  sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$1"
}

# Writes the deb-src twins of the stanzas of a deb822 file (*.sources) whose
# types include deb: each stanza as it stands with its Types set to deb-src.
# Stanzas apt leaves out (Enabled: no, or no, false, off as apt reads them)
# are left out too.
deb_source_twins_of_sources() {
  sed 's/^[[:space:]]*$//' "$1" | awk '
    BEGIN { RS = ""; FS = OFS = "\n"; ORS = "\n\n" }
    {
      enabled = 1; types = ""
      for (i = 1; i <= NF; i++) {
        line = tolower($i)
        if (line ~ /^enabled:/) {
          value = line; sub(/^enabled:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
          if (value ~ /^(no|false|off|without|disable|0)$/) enabled = 0
        }
        if (line ~ /^types:/) { types = line; types_at = i }
      }
      if (!enabled || (" " types " ") !~ /[ \t]deb[ \t]/) next
      $types_at = "Types: deb-src"
      print
    }'
}

# Writes an apt set-up into FOLDER whose only sources are the deb-src twins
# of the enabled deb sources under ETC (the system's /etc/apt unless given).
deb_source_apt_setup() {
  local folder=$1 etc=${2:-/etc/apt}
  mkdir -p "$folder/sources.list.d" "$folder/lists/partial" "$folder/cache/archives/partial"
  local list sources
  for list in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
    [ -f "$list" ] && deb_source_twins_of_list "$list"
  done >"$folder/sources.list"
  for sources in "$etc"/sources.list.d/*.sources; do
    [ -f "$sources" ] && deb_source_twins_of_sources "$sources"
  done >"$folder/sources.list.d/derived.sources"
  return 0
}

# The apt options that make apt-get and apt-cache use the set-up in FOLDER.
deb_source_apt_options() {
  local folder=$1
  printf '%s\n' -o "Dir::Etc::SourceList=$folder/sources.list" -o "Dir::Etc::SourceParts=$folder/sources.list.d" \
    -o "Dir::State::Lists=$folder/lists" -o "Dir::Cache=$folder/cache" -o "APT::Sandbox::User=$(id -un)"
}

deb_source_main() {
  [ $# -eq 3 ] || { echo "usage: $0 FOLDER PACKAGE VERSION" >&2; return 2; }
  local folder package=$2 version=$3
  mkdir -p "$1"
  folder=$(cd "$1" && pwd)
  local say="deb-source: $package"
  local apt_dir=$folder/apt
  deb_source_apt_setup "$apt_dir"
  local -a apt
  mapfile -t apt < <(deb_source_apt_options "$apt_dir")

  echo "$say: fetching the source lists" >&2
  apt-get -q "${apt[@]}" update >&2 || echo "$say: some archives gave no source lists; going on with the others" >&2
  local versions wanted=$version
  versions=$(apt-cache "${apt[@]}" showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p') || true
  if [ "${version%\*}" != "$version" ]; then
    wanted=$(awk -v release="${version%\*}" \
      'index($0, release) == 1 && substr($0, length(release) + 1, 1) !~ /[0-9.]/' <<<"$versions" | sort -V | tail -n1)
  fi
  if [ -z "$wanted" ] || ! grep -qxF -- "$wanted" <<<"$versions"; then
    echo "$say: no source of version $version in the machine's Debian archives" >&2
    return 1
  fi
  (cd "$folder" && apt-get -q "${apt[@]}" source "$package=$wanted" >&2)
  local upstream=${wanted#*:}
  upstream=${upstream%-*}
  local source_dir=$folder/$package-$upstream
  [ -d "$source_dir" ] || { echo "$say: apt-get source did not unpack $source_dir" >&2; return 1; }
  printf 'DEB_SOURCE_VERSION=%q\nDEB_SOURCE_DIR=%q\n' "$wanted" "$source_dir"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  deb_source_main "$@"
fi
