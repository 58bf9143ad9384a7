#!/usr/bin/env bash
# The apt set-up through which the Qt builds fetch Debian's qt6-base source:
# a made-up /etc/apt of every kind of entry, and the deb-src entries the
# set-up must hold for it, no more and no fewer. Needs no network.
set -euo pipefail
source "$(dirname "$0")/../../scripts/deb-source.sh"

etc=$(mktemp -d)
trap 'rm -rf "$etc"' EXIT
mkdir -p "$etc/sources.list.d"

cat >"$etc/sources.list" <<'LIST'
deb http://deb.example.org/debian bookworm main
# deb http://commented.example.org/debian bookworm main
  #deb http://commented-indented.example.org/debian bookworm main
	deb	[arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://options.example.org/debian bookworm main contrib
deb-src http://already-source.example.org/debian bookworm main
debian http://not-an-entry.example.org/ bookworm main
LIST
cat >"$etc/sources.list.d/extra.list" <<'LIST'
deb https://extra.example.org/apt stable main
LIST
# A list apt does not read, as its name does not end in .list.
cat >"$etc/sources.list.d/other.list.disabled" <<'LIST'
deb https://disabled-by-name.example.org/apt stable main
LIST

cat >"$etc/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
# a comment inside the stanza
URIs: http://enabled.example.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://both-types.example.org/debian
Suites: bookworm
Components: main
   
Types: deb
URIs: http://enabled-no.example.org/debian
Suites: bookworm
Components: main
Enabled: no

types: deb
uris: http://lower-case.example.org/debian
suites: bookworm
components: main
enabled: yes

Types: deb
URIs: http://enabled-false.example.org/debian
Enabled: False
Suites: bookworm
Components: main

Types: deb-src
URIs: http://source-only.example.org/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://signed-inline.example.org/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 Enabled: no
 -----END PGP PUBLIC KEY BLOCK-----
SOURCES
# A deb822 file apt does not read.
cat >"$etc/sources.list.d/nodesource.sources.disabled" <<'SOURCES'
Types: deb
URIs: https://disabled-by-name.example.org/node
Suites: nodistro
Components: main
SOURCES

setup=$etc/setup
deb_source_apt_setup "$setup" "$etc"

failures=0
expect() {  # expect FILE PRESENT|ABSENT TEXT
  local file=$setup/$1 found=ABSENT
  grep -qF -- "$3" "$file" && found=PRESENT
  if [ "$found" != "$2" ]; then
    echo "FAIL: $1 should have $3 $2, has it $found" >&2
    failures=$((failures + 1))
  fi
}

# One-line lists: every deb line becomes its deb-src twin, options kept;
# commented lines, lines of other types and files apt does not read do not.
expect sources.list PRESENT 'deb-src http://deb.example.org/debian bookworm main'
expect sources.list PRESENT 'deb-src [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://options.example.org/debian bookworm main contrib'
expect sources.list PRESENT 'deb-src https://extra.example.org/apt stable main'
expect sources.list ABSENT commented.example.org
expect sources.list ABSENT commented-indented.example.org
expect sources.list ABSENT already-source.example.org
expect sources.list ABSENT not-an-entry.example.org
expect sources.list ABSENT disabled-by-name.example.org

# deb822 files: the stanzas of type deb, enabled, with their Types set to
# deb-src and every other field as it was.
sources=sources.list.d/derived.sources
expect $sources PRESENT 'URIs: http://enabled.example.org/debian'
expect $sources PRESENT 'Suites: bookworm bookworm-updates'
expect $sources PRESENT 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
expect $sources PRESENT 'URIs: http://both-types.example.org/debian'
expect $sources PRESENT 'uris: http://lower-case.example.org/debian'
expect $sources PRESENT 'URIs: http://signed-inline.example.org/debian'
expect $sources PRESENT ' -----END PGP PUBLIC KEY BLOCK-----'
expect $sources ABSENT enabled-no.example.org
expect $sources ABSENT enabled-false.example.org
expect $sources ABSENT source-only.example.org
expect $sources ABSENT disabled-by-name.example.org
expect $sources ABSENT 'Types: deb deb-src'
expect $sources ABSENT 'types: deb'
# apt itself reads the set-up as sources of type deb-src from exactly these
# archives.
mapfile -t apt < <(deb_source_apt_options "$setup")
listed=$(apt-get "${apt[@]}" indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI)' | sort -u)
wanted=$(printf 'deb-src %s\n' http://deb.example.org/debian/ http://options.example.org/debian/ \
  https://extra.example.org/apt/ http://enabled.example.org/debian/ http://both-types.example.org/debian/ \
  http://lower-case.example.org/debian/ http://signed-inline.example.org/debian/ | sort -u)
if [ "$listed" != "$wanted" ]; then
  echo "FAIL: apt reads the set-up as" >&2
  echo "$listed" >&2
  echo "instead of" >&2
  echo "$wanted" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "the apt set-up holds the deb-src twins of the enabled deb sources, and only those"
