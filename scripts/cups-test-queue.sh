#!/usr/bin/env bash
# Sets up the print queue that the print tests print to, and may be run again
# at any time: starts the CUPS scheduler if it is not running (with or
# without systemd), creates the cups-pdf queue QUEUE (default OrvaneTestPDF)
# with its own cups-pdf settings, and brings it back into service if a test
# left it stopped or refusing jobs. The system's default printer and
# cups-pdf.conf are left alone. Installs nothing: scripts/packages.sh lists
# what it needs (cups, cups-client, cups-bsd, printer-driver-cups-pdf).
#
# Prints the directory where this user's PDFs from the queue land; all else
# goes to stderr. Exit status: 0 ready, 2 the set-up failed, 3 it needs root
# or sudo without a password and has neither.
set -uo pipefail
# lpadmin, cupsd and cupsenable live in the system directories, which an
# ordinary user's PATH may leave out.
PATH="$PATH:/usr/sbin:/sbin"

QUEUE=${1:-OrvaneTestPDF}
OUT_ROOT=/var/spool/cups-pdf-orvane
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
QUEUE_CONF=/etc/cups/cups-pdf-${QUEUE}.conf
START_SECONDS=20

say() { echo "cups-test-queue: $*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n "$@"
  else
    say "needs root or sudo without a password for: $*"
    exit 3
  fi
}

scheduler_running() { lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }

for tool in lpstat lpadmin cupsenable cupsaccept /usr/sbin/cupsd "$PPD"; do
  if ! command -v "$tool" >/dev/null 2>&1 && [ ! -e "$tool" ]; then
    say "missing $tool: install the TEST_PACKAGES of scripts/packages.sh"
    exit 2
  fi
done

# The scheduler.
if ! scheduler_running; then
  say "starting the CUPS scheduler"
  if [ -d /run/systemd/system ] && command -v systemctl >/dev/null 2>&1; then
    as_root systemctl start cups >&2 || true
  elif [ -x /etc/init.d/cups ] && command -v service >/dev/null 2>&1; then
    as_root service cups start >&2 || true
  fi
  if ! scheduler_running && ! pgrep -x cupsd >/dev/null 2>&1; then
    # cupsd puts itself in the background; without -l it does not exit when idle.
    as_root mkdir -p /run/cups/certs
    as_root /usr/sbin/cupsd >&2 || true
  fi
  deadline=$((SECONDS + START_SECONDS))
  until scheduler_running; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      say "the CUPS scheduler did not start within ${START_SECONDS} s"
      exit 2
    fi
    sleep 0.2
  done
fi

# The queue's own cups-pdf settings: a device URI cups-pdf:/NAME makes the
# backend read cups-pdf-NAME.conf instead of cups-pdf.conf. TitlePref names
# each file after the job's title: job_<id>-<title>.pdf.
conf="# Written by scripts/cups-test-queue.sh for the queue ${QUEUE}
Out ${OUT_ROOT}/\${USER}
AnonDirName ${OUT_ROOT}/ANONYMOUS
Label 1
TitlePref 1
Grp lpadmin
LogType 3"
if [ "$(cat "$QUEUE_CONF" 2>/dev/null)" != "$conf" ]; then
  written=$(mktemp)
  printf '%s\n' "$conf" >"$written"
  chmod 0644 "$written"
  as_root cp "$written" "$QUEUE_CONF" || { rm -f "$written"; say "cannot write $QUEUE_CONF"; exit 2; }
  rm -f "$written"
fi
[ -d "$OUT_ROOT" ] || { as_root mkdir -p "$OUT_ROOT" && as_root chmod 0755 "$OUT_ROOT"; } || exit 2

# The queue. No -d: the system's default printer stays as it is. abort-job:
# a failing job does not stop the queue.
if ! lpstat -v "$QUEUE" 2>/dev/null | grep -q "cups-pdf:/${QUEUE}\$"; then
  say "creating the queue $QUEUE"
  as_root lpadmin -p "$QUEUE" -v "cups-pdf:/${QUEUE}" -P "$PPD" -E -o printer-error-policy=abort-job \
    2> >(grep -v 'drivers are deprecated' >&2) || { say "lpadmin failed"; exit 2; }
fi
# Back into service after a test that stopped it or made it refuse jobs.
if lpstat -p "$QUEUE" 2>/dev/null | grep -q disabled; then as_root cupsenable "$QUEUE" || exit 2; fi
if lpstat -a "$QUEUE" 2>/dev/null | grep -q 'not accepting'; then as_root cupsaccept "$QUEUE" || exit 2; fi
lpstat -p "$QUEUE" >&2

# cups-pdf makes the directory (mode 0700) at this user's first job.
echo "${OUT_ROOT}/$(id -un)"
