#!/usr/bin/env bash
# Makes docs/windows-main.png and docs/windows-about.png: the native windows
# under Wine on a virtual X display, the main window after a check of a copy
# of examples/demo with one file missing; and docs/windows-reason.png: the
# window after a check of a copy whose plugin was moved up a folder, with the
# tooltip F8 shows at the first ERROR row. Chinese texts need LANG=zh_CN.UTF-8
# and fonts-wqy-microhei; Xvfb runs no window manager, so there is no title bar.
# Usage: scripts/screenshot-windows.sh [BUILD_DIR]   (default build/windows, configured)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
cmake --build "$build" --target tessarin-window-run >/dev/null

work=$(mktemp -d)
# A fixed place, so the path boxes in the picture read the same on every machine.
demo=${TMPDIR:-/tmp}/tessarin-demo
export WINEPREFIX=$PWD/$build/wineprefix-screenshots WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8
unset LC_ALL LC_CTYPE
cleanup()
{
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work" "$demo"
}
trap cleanup EXIT
rm -rf "$demo"
cp -r examples/demo "$demo"
rm "$demo/bin/plugins/core.dll"

# A free display: Xvfb picks it and tells us its number. The Wine session is
# started under it, or it would never show a window later.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
wineboot --init >/dev/null 2>&1

run=$build/bench/window-win32/tessarin-window-run.exe
windemo=$(winepath -w "$demo")
mkdir -p docs
wine "$run" --grab "$(winepath -w "$work/main.bmp")" "$windemo" "$windemo\\Test.xml" >/dev/null
wine "$run" --about --grab "$(winepath -w "$work/about.bmp")" "$windemo" "$windemo\\Test.xml" >/dev/null
# One file missing where it belongs, one too many where it landed: the
# count's tooltip names the file no line lists.
rm -rf "$demo"
cp -r examples/demo "$demo"
mv "$demo/bin/plugins/core.dll" "$demo/bin/core.dll"
wine "$run" --tip --grab "$(winepath -w "$work/reason.bmp")" "$windemo" "$windemo\\Test.xml" >/dev/null
# No time stamps in the files: the same windows give the same bytes.
convert "$work/main.bmp" -strip docs/windows-main.png
convert "$work/about.bmp" -strip docs/windows-about.png
convert "$work/reason.bmp" -strip docs/windows-reason.png
echo "wrote docs/windows-main.png docs/windows-about.png docs/windows-reason.png"
