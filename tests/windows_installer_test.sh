#!/usr/bin/env bash
# The installer as a school's deployment tool runs it, silently, in the
# tests' Wine prefix on an X server: one table of steps, each with the exit
# code the tool reads and what the PC holds afterwards. A failure says so
# by its code and leaves things as they were; a folder given with /D= is
# kept for the next install; the quiet uninstall command of the list of
# installed programs returns when the program and its folder are gone.
#
# Usage: windows_installer_test.sh SETUP TEST_PROGRAMS (WINEPREFIX names the
# prefix, DISPLAY the X server; TEST_PROGRAMS holds quiet_uninstall.exe and
# shortcut.exe of the Windows build)
set -euo pipefail
setup=$1 programs=$2
drive=$WINEPREFIX/drive_c
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane'
link='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\三角形の内角.lnk'
files="Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll orvane.exe platforms/qwindows.dll uninstall.exe uninstaller.exe"
failures=0
# Failures are told on the test's own stderr, also from within a step whose
# output is dropped.
exec 3>&2
fail() { echo "FAIL: $step: $*" >&3; failures=$((failures + 1)); }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

unix_path() { local path=${1#C:\\}; echo "$drive/${path//\\//}"; }
entry_value() {  # a value of the entry in the list of installed programs, or nothing
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# --- The actions of the table --------------------------------------------------
program=
# Each bounded: a step that hangs fails.
install() { timeout 120 wine "$setup" /S "$@"; }
quiet_uninstall() { timeout 120 wine "$programs/quiet_uninstall.exe" Orvane; }
uninstall() { timeout 120 wine "$1\\uninstall.exe" /S "${@:2}"; }  # FOLDER ARGUMENTS...
start_program() {  # the installed program, until its window is on the screen
  wine "$1\\orvane.exe" >/dev/null 2>&1 &
  program=$!
  for _ in $(seq 100); do
    xwininfo -name "Orvane (by Tellimo)" >/dev/null 2>&1 && return
    sleep 0.2
  done
  fail "the program started from $1 shows no window"
}
program_ended() {
  [ -n "$program" ] || return 0
  for _ in $(seq 50); do
    kill -0 "$program" 2>/dev/null || { wait "$program" || true; program=; return 0; }
    sleep 0.1
  done
  return 1
}
stop_program() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  program_ended
}
closed() { program_ended || { fail "the program runs"; stop_program; }; }
trap 'stop_program' EXIT

# --- What the PC holds afterwards ------------------------------------------------
snapshot() {  # the program's files with the time of their last change
  (cd "$(unix_path "$1")" 2>/dev/null && find . -type f -printf '%P %s %C@\n' | sort) || true
}
installed_in() {
  local folder=$1 dir
  dir=$(unix_path "$folder")
  for file in $files; do [ -f "$dir/$file" ] || fail "no $file in $folder"; done
  [ "$(entry_value InstallLocation)" = "$folder" ] || fail "the entry's folder is '$(entry_value InstallLocation)'"
  [ "$(entry_value QuietUninstallString)" = "\"$folder\\uninstall.exe\" /S" ] \
    || fail "the quiet uninstall command is '$(entry_value QuietUninstallString)'"
  local shortcut
  shortcut=$(wine "$programs/shortcut.exe" "$link" | tr -d '\r') || fail "no Start-menu entry"
  grep -qxF "program=$folder\\orvane.exe" <<<"$shortcut" || fail "the Start-menu entry starts: $shortcut"
  grep -qxF "folder=$folder" <<<"$shortcut" || fail "the Start-menu entry starts in another folder: $shortcut"
}
only_in() {  # installed there and nowhere else
  installed_in "$1"
  for other in 'C:\Program Files\Orvane' 'C:\Schule\Orvane'; do
    [ "$other" = "$1" ] || [ ! -e "$(unix_path "$other")" ] || fail "$other exists as well"
  done
}
unchanged() {
  [ "$(snapshot "$1")" = "$before" ] || fail "the files in $1 changed"
  [ "$(entry_value InstallLocation)" = "$1" ] || fail "the entry changed or went"
  wine "$programs/shortcut.exe" "$link" >/dev/null || fail "the Start-menu entry went"
}
nothing_installed() {  # no entry, no shortcut, no file of the program
  [ -z "$(entry_value DisplayName)" ] || fail "the list of installed programs holds the entry"
  ! wine "$programs/shortcut.exe" "$link" >/dev/null || fail "the Start-menu entry is there"
  for folder in 'C:\Program Files\Orvane' 'C:\Schule\Orvane'; do
    dir=$(unix_path "$folder")
    for file in $files; do [ ! -e "$dir/$file" ] || fail "$folder holds $file"; done
  done
}
no_folder() {
  nothing_installed
  for folder in 'C:\Program Files\Orvane' 'C:\Schule\Orvane'; do
    [ ! -e "$(unix_path "$folder")" ] || fail "there is a folder $folder"
  done
}
removed() {  # when the command returns
  nothing_installed
  [ ! -e "$(unix_path "$1")" ] || fail "$1 is left: $(ls "$(unix_path "$1")")"
}

# A folder that cannot be: a file where its parent folder would be. A drive
# whose folders cannot be written, not even by root: Linux's /proc.
echo "a file" >"$drive/blocked"
ln -sfn /proc "$WINEPREFIX/dosdevices/r:"

# --- The table ---------------------------------------------------------------------
# step | action | exit code | what the PC holds afterwards
pf='C:\Program Files\Orvane' school='C:\Schule\Orvane'
while IFS='|' read -r step action status check; do
  step=$(echo $step) status=$(echo $status)
  [ -n "$step" ] || continue
  before=$(snapshot "$pf")
  set +e
  eval "$action" >/dev/null 2>&1
  code=$?
  set -e
  [ "$code" -eq "$status" ] || fail "ended with $code instead of $status"
  eval "$check"
  echo "$step: $code"
done <<'TABLE'
a first install                      | install                                             | 0 | only_in "$pf"
an upgrade while the program runs    | start_program "$pf"; install                        | 3 | unchanged "$pf"
an uninstall while the program runs  | quiet_uninstall                                     | 3 | unchanged "$pf"
an upgrade that closes the program   | install /CLOSE                                      | 0 | closed; only_in "$pf"
the quiet uninstall                  | quiet_uninstall                                     | 0 | removed "$pf"
an install to a folder of its own    | install "/D=$school"                                | 0 | only_in "$school"
an upgrade with no folder given      | install                                             | 0 | only_in "$school"
an uninstall that closes the program | start_program "$school"; uninstall "$school" /CLOSE | 0 | closed; removed "$school"
a folder behind a file               | install '/D=C:\blocked\Orvane'                      | 4 | no_folder
a folder that cannot be written      | install '/D=R:\Orvane'                              | 4 | no_folder
TABLE

if [ $failures -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "the installer's failures say so"
