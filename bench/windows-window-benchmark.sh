#!/usr/bin/env bash
# The native window under Wine on a virtual display, as a user meets it, on a
# tree of exactly 32,766 checks (258 folders of 126 empty files, each with its
# count check), beside tessarin-check.exe on the same tree, paired in one run,
# both release cross builds.
#
#   bench/windows-window-benchmark.sh [--runs N]   (default 11 rounds)
#
# The window is shown and runs its own message loop in a process of its own
# (tessarin-window-run.exe --serve); a driver in another process
# (tessarin-window-run.exe --bench) times, in each round: the checker as a
# whole process (rows to NUL) and a program that does nothing
# (bench/wine-start.c, Wine's start-up), both started from the driver; the
# click on 检查, SendMessage(BM_CLICK), which returns when the window's
# handler has; nine keys in the filled grid (Down,
# Down, PageDown, Up, End, PageUp, Home, F8, F8) and three clicks on a row,
# each sent to the grid and timed to its return. Targets: the click at most
# 1.2x the checker net of Wine's start-up (the median of the rounds' ratios),
# every key and every click in the grid within 50 ms, at most 30 MB peak
# working set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
runs=11
[ "${1-}" = --runs ] && { runs=${2:?}; shift 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--runs N]" >&2; exit 2; }
for tool in wine wineserver Xvfb x86_64-w64-mingw32-gcc-posix; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

cd "$source"
build=$source/build/windows-release
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --target tessarin-check tessarin-window-run >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-winwindow.XXXXXX")
empty=$work/wine-start.exe
x86_64-w64-mingw32-gcc-posix -O2 -std=c11 -static -o "$empty" "$here/wine-start.c"

useWine "$build/wineprefix-window-bench"
cleanup()
{
    stopWine
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display; the Wine session starts under it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
wineboot --init </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1 || true

"$here/make-tree.sh" --folders 258 --files 126 "$work/tree" "$work/manifest.xml"
root=$(winepath -w "$work/tree" | tr -d '\r')
manifest=$(winepath -w "$work/manifest.xml" | tr -d '\r')
check=$build/cli/tessarin-check.exe
window=$build/bench/window-win32/tessarin-window-run.exe

checks=$(wine "$check" "$root" "$manifest" | grep -c -E '^(OK|ERROR)	' || true)
echo "tree: $checks checks; $runs timed rounds"

out=$(wine "$window" --bench "$runs" "$(winepath -w "$check" | tr -d '\r')" "$(winepath -w "$empty" | tr -d '\r')" \
    "$root" "$manifest" | tr -d '\r')
field() { awk -v k="$1" -v n="${2:-2}" '$1 == k { print $n }' <<<"$out"; }
rows=$(field rows)
cli_ms=$(field checker_ms)
start_ms=$(field start_ms)
net_ms=$(field checker_net_ms)

row() { printf '  %-52s %s\n' "$1" "$2"; }
echo
echo "time (medians of the rounds)"
row "tessarin-check.exe, whole process:" "$cli_ms ms"
row "Wine start-up (a program that does nothing):" "$start_ms ms"
row "tessarin-check.exe, net of Wine's start-up:" "$net_ms ms"
row "window, click on the check button to its return:" "$(field click_ms) ms (slowest $(field click_ms 4) ms; $rows rows)"
row "window / checker (net of Wine's start-up):" "$(field click_over_net)x (target: at most 1.2x)"
row "a key in the filled grid:" "$(field key_ms) ms (slowest $(field key_ms 4) ms; target: at most 50 ms)"
row "a click on a row of the filled grid:" "$(field grid_click_ms) ms (slowest $(field grid_click_ms 4) ms; target: at most 50 ms)"
echo "memory"
peak_mb=$(field peak_working_set_mb)
shown_mb=$(field shown_window_working_set_mb)
row "window, peak working set at $rows rows:" "$peak_mb MB (target: at most 30 MB)"
row "window shown, before any check:" "$shown_mb MB"
row "the rows' share:" "$(awk -v a="$peak_mb" -v b="$shown_mb" 'BEGIN { printf "%.1f", a - b }') MB"
row "the window's summary:" "$(awk '$1 == "summary" { $1 = ""; print substr($0, 2) }' <<<"$out")"
