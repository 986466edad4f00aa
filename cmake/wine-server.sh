#!/bin/sh
# The wineserver of the tests' own prefix (WINEPREFIX): make the prefix, start
# a persistent server, or stop it. Every standard stream is redirected, since
# Wine's services inherit them and would hold the caller's pipes open.
set -u
case "${1-}" in
  prefix)
    "$WINE" wineboot --init </dev/null >/dev/null 2>&1
    ;;
  start)
    # Fails when a server already runs for this prefix; that one serves as well.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$WINE" wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)
    # -k returns before the processes are gone; -w waits for them.
    "$WINESERVER" -k </dev/null >/dev/null 2>&1
    "$WINESERVER" -w </dev/null >/dev/null 2>&1
    exit 0
    ;;
  *)
    echo "usage: wine-server.sh prefix|start|stop" >&2
    exit 2
    ;;
esac
