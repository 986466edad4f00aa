#!/bin/sh
# Runs a test program as an unprivileged user when started as root, so that
# the tests that need a real permission error meet one: root passes every
# permission check. Exits 77, which CTest reads as skipped, with the reason,
# when no such user can be taken.
set -eu
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
# nobody's ids; setpriv takes ids that need no account.
uid=65534
gid=65534
as_user() {
    setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "$@"
}
if ! command -v setpriv >/dev/null 2>&1; then
    echo "skipped: running as root, and setpriv (util-linux) is missing to take an unprivileged user"
    exit 77
fi
if ! as_user true 2>/dev/null; then
    echo "skipped: running as root, yet setpriv cannot take uid $uid"
    exit 77
fi
if ! as_user test -x "$program"; then
    echo "skipped: uid $uid cannot reach $program (a folder above it is closed to others)"
    exit 77
fi
# A temporary folder of the user's own, removed as root whatever it holds.
work=$(mktemp -d /tmp/tessarin-unprivileged-XXXXXX)
trap 'rm -rf "$work"' EXIT
chown "$uid:$gid" "$work"
chmod 700 "$work"
status=0
TMPDIR=$work HOME=$work as_user "$program" "$@" || status=$?
exit "$status"
