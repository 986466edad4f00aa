#!/usr/bin/env bash
# Window benchmark: the main window's check of trees of 32,700, 32,766 and
# 101,000 rows, timed from the click on btnOk to the written summary, beside
# tessarin-check on the same tree in alternating rounds; with the window's
# peak memory.
# Usage: bench/window-benchmark.sh [BUILD_DIR]   (default build/release, configured)
#   RUNS: clicks and checker runs a round (default 21); ROUNDS: rounds (default 7)
#   BASE: another build folder (built, not rebuilt here), whose window is timed
#         in the same rounds and reported beside this one, for before/after
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
cd "$source"
build=${1:-build/release}
runs=${RUNS:-21}
cmake --build "$build" --target tessarin-check tessarin-window-run >/dev/null

makeWork tessarin-window-bench
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
window=("$build/bench/window/tessarin-window-run")
base=${BASE:-}
[[ -z $base ]] || base_window=("$base/bench/window/tessarin-window-run")
rounds=${ROUNDS:-7}

peak_mb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The standard tree, the grid's old row limit (32,766 rows: 6 folders of
# 5,460 files) and 101,000 rows (1,000 folders of 100 files).
if [[ -z $base ]]; then
    echo "| tree | rows | tessarin-check | window, click to summary | window / checker | window peak memory |"
    echo "|---|---:|---:|---:|---:|---:|"
else
    echo "| tree | rows | tessarin-check | window, click to summary | window / checker | window peak memory | base window | base / checker | base peak memory |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
fi
for shape in "300 108" "6 5460" "1000 100"; do
    read -r folders files <<<"$shape"
    root=$work/tree-$folders
    manifest=$root.xml
    bench/make-tree.sh --folders "$folders" --files "$files" "$root" "$manifest"
    cli=("$build/cli/tessarin-check" "$root" "$manifest")
    checks=$("${cli[@]}" | grep -c -E '^(OK|ERROR)	' || true)
    # Rounds alternate the two, so both see the same moments of a shared
    # machine; the ratio is taken per round and its median reported.
    : >"$work/ratios"
    : >"$work/cli"
    : >"$work/window"
    : >"$work/base"
    : >"$work/base-ratios"
    for ((r = 0; r < rounds; r++)); do
        hyperfine -N --style none --warmup 2 --runs "$runs" --export-json "$work/cli.json" "${cli[*]}" >/dev/null 2>&1
        c=$(jq '.results[0].median * 1000' "$work/cli.json")
        w=$("${window[@]}" --repeat "$runs" "$root" "$manifest" | awk '/^click_to_summary_ms/ { print $3 }')
        echo "$c" >>"$work/cli"
        echo "$w" >>"$work/window"
        awk -v w="$w" -v c="$c" 'BEGIN { print w / c }' >>"$work/ratios"
        if [[ -n $base ]]; then
            b=$("${base_window[@]}" --repeat "$runs" "$root" "$manifest" | awk '/^click_to_summary_ms/ { print $3 }')
            echo "$b" >>"$work/base"
            awk -v b="$b" -v c="$c" 'BEGIN { print b / c }' >>"$work/base-ratios"
        fi
    done
    row=$(printf '| %s x %s | %s | %.1f ms | %.1f ms | %.2fx | %s MB |' "$folders" "$files" "$checks" \
        "$(median <"$work/cli")" "$(median <"$work/window")" "$(median <"$work/ratios")" \
        "$(peak_mb "${window[@]}" --repeat 1 "$root" "$manifest")")
    if [[ -n $base ]]; then
        row+=$(printf ' %.1f ms | %.2fx | %s MB |' "$(median <"$work/base")" "$(median <"$work/base-ratios")" \
            "$(peak_mb "${base_window[@]}" --repeat 1 "$root" "$manifest")")
    fi
    echo "$row"
    rm -rf "$root" "$manifest"
done
echo
echo "empty window, peak memory: $(peak_mb "${window[@]}" --fill 1) MB"
echo "grid alone, 32,766 results in one batch: $("${window[@]}" --fill 32766 | awk '/^fill_ms/ { print $2 }') ms"
if [[ -n $base ]]; then
    echo "base: empty window, peak memory: $(peak_mb "${base_window[@]}" --fill 1) MB"
    echo "base: grid alone, 32,766 results in one batch: $("${base_window[@]}" --fill 32766 | awk '/^fill_ms/ { print $2 }') ms"
fi
