#!/usr/bin/env bash
# The native window under Wine on a virtual display, on a tree of exactly
# 32,766 checks (258 folders of 126 empty files, each with its count check):
# the click on 检查 to the written summary in the window, beside
# tessarin-check.exe on the same tree in the same run, both in a release
# cross build; and the window's peak working set with all 32,766 rows.
#
#   bench/windows-window-benchmark.sh [--runs N]   (default 11)
#
# The checker is timed as a whole process with hyperfine, and again net of
# Wine's own start-up (bench/wine-start.c, a program that does nothing); the
# window is timed inside its process. Targets: the window at most 1.2x the
# checker, at most 30 MB peak working set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
runs=11
[ "${1-}" = --runs ] && { runs=${2:?}; shift 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--runs N]" >&2; exit 2; }
for tool in hyperfine jq wine wineserver Xvfb x86_64-w64-mingw32-gcc-posix; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

cd "$source"
build=$source/build/windows-release
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --target tessarin-check tessarin-window-run >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-winwindow.XXXXXX")
empty=$work/wine-start.exe
x86_64-w64-mingw32-gcc-posix -O2 -std=c11 -static -o "$empty" "$here/wine-start.c"

unset LC_ALL LC_CTYPE
export WINEPREFIX=$build/wineprefix-window-bench WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8
cleanup()
{
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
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
echo "tree: $checks checks; $runs timed runs each"

hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/cli.json" \
    "wine '$check' '$root' '$manifest'" "wine '$empty'" >/dev/null
cli_ms=$(jq '.results[0].median * 1000' "$work/cli.json")
start_ms=$(jq '.results[1].median * 1000' "$work/cli.json")
net_ms=$(awk -v a="$cli_ms" -v b="$start_ms" 'BEGIN { printf "%.1f", a - b }')

out=$(wine "$window" --repeat "$runs" "$root" "$manifest")
window_ms=$(awk '/^click_to_summary_ms/ { print $3 }' <<<"$out")
painted_ms=$(awk '/^click_to_painted_ms/ { print $3 }' <<<"$out")
rows=$(awk '/^rows/ { print $2 }' <<<"$out")
peak_mb=$(awk '/^peak_working_set_mb/ { print $2 }' <<<"$out")
shown_mb=$(awk '/^shown_window_working_set_mb/ { print $2 }' <<<"$out")

row() { printf '  %-46s %s\n' "$1" "$2"; }
echo
echo "time (median)"
row "tessarin-check.exe, whole process:" "$(printf '%.1f' "$cli_ms") ms"
row "Wine start-up (a program that does nothing):" "$(printf '%.1f' "$start_ms") ms"
row "tessarin-check.exe, net of Wine's start-up:" "$net_ms ms"
row "window, click to written summary ($rows rows):" "$window_ms ms"
row "window, click to repainted window:" "$painted_ms ms"
row "window / checker (whole process):" "$(awk -v w="$window_ms" -v c="$cli_ms" 'BEGIN { printf "%.2fx", w / c }')"
row "window / checker (net of Wine's start-up):" "$(awk -v w="$window_ms" -v c="$net_ms" 'BEGIN { printf "%.2fx", w / c }') (target: at most 1.2x)"
echo "memory"
row "window, peak working set at $rows rows:" "$peak_mb MB (target: at most 30 MB)"
row "window shown, before any check:" "$shown_mb MB"
row "the rows' share:" "$(awk -v a="$peak_mb" -v b="$shown_mb" 'BEGIN { printf "%.1f", a - b }') MB"
