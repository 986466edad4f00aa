#!/usr/bin/env bash
# The Windows installer end to end under Wine, in a prefix of its own: a
# silent install for all users under Program Files, the installed checker run
# on the installed demo, a silent uninstall, and nothing left behind (files,
# Start-menu entry, uninstall entry in the registry).
# Usage: scripts/installer-test.sh [BUILD_DIR]   (default build/windows-release, packaged)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows-release}
setup=$(ls "$build"/tessarin-*-win64.exe 2>/dev/null | head -n 1)
[ -n "$setup" ] || { echo "no installer in $build: cmake --workflow --preset windows-package" >&2; exit 2; }

export WINEPREFIX=$PWD/$build/wineprefix-installer WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8
unset LC_ALL LC_CTYPE
stop() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
trap stop EXIT
stop
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1

fail() { echo "installer-test: $*" >&2; exit 1; }
c=$WINEPREFIX/drive_c
dir="$c/Program Files/Tessarin"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tessarin"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessarin'
snapshot() { (cd "$c" && find . -path ./windows -prune -o -path ./users -prune -o -print | sort); }
snapshot >"$WINEPREFIX/before.txt"

wine "$setup" /S
for f in tessarin.exe tessarin-check.exe README.md demo/Test.xml demo/bin/demo.exe Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
[ -f "$menu/Tessarin.lnk" ] || fail "no Start-menu entry"
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "no uninstall entry in the registry"

out=$(wine "C:\\Program Files\\Tessarin\\tessarin-check.exe" "C:\\Program Files\\Tessarin\\demo" \
  "C:\\Program Files\\Tessarin\\demo\\Test.xml") || fail "the installed checker failed on the demo"
rows=$(grep -c -E '^OK	' <<<"$out" || true)
[ "$rows" -eq 5 ] || fail "expected 5 passed checks on the demo, got: $out"

# The form that waits; it leaves only itself, which its caller removes. The
# folder must follow "_?=" unquoted to the end of the command line, and Wine
# quotes an argument with a blank in it: so the path goes in two halves,
# which Wine joins with one blank.
wine "C:\\Program Files\\Tessarin\\Uninstall.exe" /S '_?=C:\Program' 'Files\Tessarin'
left=$(cd "$dir" 2>/dev/null && find . -mindepth 1 | sort || true)
[ "$left" = "./Uninstall.exe" ] || fail "left in the install folder: $left"
rm "$dir/Uninstall.exe"
rmdir "$dir"
[ ! -e "$menu" ] || fail "the Start-menu entry is still there"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is still in the registry"
snapshot >"$WINEPREFIX/after.txt"
diff "$WINEPREFIX/before.txt" "$WINEPREFIX/after.txt" || fail "files left behind under C:"
echo "installer-test: installed, checked the demo ($rows rows), uninstalled; nothing left behind"
