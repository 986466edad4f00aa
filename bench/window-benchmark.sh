#!/usr/bin/env bash
# Window benchmark: the main window's check of a 32,700-check tree, timed from
# the click on btnOk to the written summary, beside tessarin-check on the same
# tree in the same run; with the peak memory of both.
# Usage: bench/window-benchmark.sh [BUILD_DIR]   (default build/release, configured)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-21}
cmake --build "$build" --target tessarin-check tessarin-window-run >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/tree
manifest=$work/manifest.xml

# 300 folders of 108 empty files: 300 count checks and 32,400 file checks.
mkdir "$root"
{
  echo "<?xml version='1.0'?>"
  for d in $(seq -f '%03g' 1 300); do
    mkdir "$root/d$d"
    (cd "$root/d$d" && touch $(seq -f 'f%03g' 1 108))
    echo "<FolerName name='d$d' count='108'>"
    seq -f '<fileName>f%03g</fileName>' 1 108
    echo "</folerName>"
  done
} >"$manifest"

export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cli=("$build/cli/tessarin-check" "$root" "$manifest")
window=("$build/bench/window/tessarin-window-run")

checks=$("${cli[@]}" | grep -c -E '^(OK|ERROR)	' || true)
echo "tree: $checks checks; $runs timed runs each"

hyperfine -N --warmup 3 --runs "$runs" --export-csv "$work/cli.csv" "${cli[*]}" >/dev/null
cli_ms=$(awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$work/cli.csv")

# One process, one warm-up click, then the timed clicks; each run starts
# from an empty grid, so every click fills all the rows again.
window_out=$("${window[@]}" --repeat "$runs" "$root" "$manifest")
window_ms=$(awk '/^click_to_summary_ms/ { print $3 }' <<<"$window_out")
painted_ms=$(awk '/^click_to_painted_ms/ { print $3 }' <<<"$window_out")
fill_ms=$("${window[@]}" --fill 32766 | awk '/^fill_ms/ { print $2 }')

peak_mb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'; }
cli_mb=$(peak_mb "${cli[@]}")
window_mb=$(peak_mb "${window[@]}" --repeat 1 "$root" "$manifest")
window_many_mb=$(peak_mb "${window[@]}" --repeat "$runs" "$root" "$manifest")

row() { printf '  %-40s %s\n' "$1" "$2"; }
echo
echo "time (median)"
row "tessarin-check, whole process:" "$cli_ms ms"
row "window, click to written summary:" "$window_ms ms"
row "window, click to repainted window:" "$painted_ms ms"
row "grid alone, 32,766 results recorded:" "$fill_ms ms"
row "window / tessarin-check:" "$(awk -v w="$window_ms" -v c="$cli_ms" 'BEGIN { printf "%.2fx", w / c }') (target: within 2x)"
echo "peak memory (maximum resident set)"
row "tessarin-check:" "$cli_mb MB"
row "window, one run:" "$window_mb MB (target: under 150 MB)"
row "window, $runs runs in one process:" "$window_many_mb MB"
