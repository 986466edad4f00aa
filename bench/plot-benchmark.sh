#!/usr/bin/env bash
# Times tessarin-check, the floor (bench/floor.c) and mtree over trees of
# 1,000 to 1,000,000 files (folders of 100 empty files), writes the medians to
# a CSV and draws time against size, log-log, with gnuplot.
#
#   bench/plot-benchmark.sh [--sizes "3 4 5 6"] [--runs N] [--csv FILE] PLOT.png
#     --sizes "..."  powers of ten of the files in each tree (default "3 4 5 6")
#     --runs N       timed runs per command at each size (default 5; at most 3
#                    at 10^6 and above, where one run takes seconds)
#     --csv FILE     where the figures go (default: PLOT with .csv for .png)
#
# Expects tessarin-check built (release preset) and the floor in FLOOR
# (default build/release/bench/floor; both are built when missing). Every
# tree is made in a temporary folder and removed before the next is made.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
usageLines=6,10
sizes="3 4 5 6"
runs=5
csv=

args=()
while [ $# -gt 0 ]; do
    case $1 in
    --sizes) sizes=${2-}; shift 2 ;;
    --runs) runs=${2-}; shift 2 ;;
    --csv) csv=${2-}; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "plot-benchmark.sh: unknown option $1" >&2; usage ;;
    *) args+=("$1"); shift ;;
    esac
done
[ ${#args[@]} -eq 1 ] || usage
plot=${args[0]}
[ -n "$csv" ] || csv=${plot%.png}.csv
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
for s in $sizes; do
    [[ $s =~ ^[3-7]$ ]] || { echo "plot-benchmark.sh: sizes are powers of ten from 3 to 7, got '$s'" >&2; exit 2; }
done
command -v gnuplot >/dev/null || { echo "plot-benchmark.sh: gnuplot is missing; install gnuplot-nox (scripts/install-deps.sh)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "plot-benchmark.sh: hyperfine is missing (scripts/install-deps.sh)" >&2; exit 2; }
command -v jq >/dev/null || { echo "plot-benchmark.sh: jq is missing; install jq" >&2; exit 2; }
command -v mtree >/dev/null || { echo "plot-benchmark.sh: mtree is missing; install mtree-netbsd (scripts/install-deps.sh)" >&2; exit 2; }

check=$source/build/release/cli/tessarin-check
floor=${FLOOR:-$source/build/release/bench/floor}
[ -x "$check" ] || (buildChecker)
if [ ! -x "$floor" ]; then
    mkdir -p "$(dirname "$floor")"
    cc -O2 -std=c11 -Wall -Wextra -Wpedantic -o "$floor" "$here/floor.c"
fi

makeWork tessarin-plot

echo "files,checks,command,median_s,min_s,max_s" >"$csv.part"
for s in $sizes; do
    folders=$((10 ** (s - 2)))
    files=$((folders * 100))
    checks=$((files + folders))
    tree=$work/tree
    echo "== $folders folders of 100 files" >&2
    "$here/make-tree.sh" --folders "$folders" --files 100 "$tree" "$work/tree.xml"
    mtree -c -k type -p "$tree" >"$work/tree.mtree"
    # Each command must pass before it is timed.
    got=$("$check" "$tree" "$work/tree.xml" | grep -c '^OK'$'\t' || true)
    [ "$got" -eq "$checks" ] || { echo "tessarin-check: $got passed checks, expected $checks" >&2; exit 1; }
    [ "$("$floor" "$tree" "$work/tree.xml" | tail -1)" = "$checks checks, 0 errors" ] || { echo "floor: unexpected result" >&2; exit 1; }
    mtree -f "$work/tree.mtree" -p "$tree" -k type >/dev/null || { echo "mtree: the tree does not match its layout" >&2; exit 1; }
    n=$runs
    warmup=2
    if [ "$s" -ge 6 ]; then
        [ "$n" -le 3 ] || n=3
        warmup=1
    fi
    # One hyperfine run for all three: they share the same moments of load.
    hyperfine -N --style basic --warmup "$warmup" --runs "$n" --export-json "$work/times.json" \
        -n tessarin-check "'$check' '$tree' '$work/tree.xml'" \
        -n floor "'$floor' '$tree' '$work/tree.xml'" \
        -n mtree "mtree -f '$work/tree.mtree' -p '$tree' -k type" >&2
    jq -r --arg f "$files" --arg c "$checks" \
        '.results[] | [$f, $c, .command, .median, .min, .max] | @csv' "$work/times.json" |
        tr -d '"' >>"$csv.part"
    rm -rf "$tree" "$work/tree.xml" "$work/tree.mtree"
done
mv "$csv.part" "$csv"

# One data block per command, in the order the CSV lists them.
for name in tessarin-check floor mtree; do
    awk -F, -v n="$name" '$3 == n { print $1, $4 }' "$csv"
    printf '\n\n'
done >"$work/plot.dat"
# Room of a factor of two either side of the smallest and largest tree.
read -r low high < <(awk -F, 'NR > 1 { if (!lo || $1 < lo) lo = $1; if ($1 > hi) hi = $1 } END { print lo / 2, hi * 2 }' "$csv")
gnuplot <<EOF
set terminal pngcairo size 800,560 font ",11" enhanced
set output '$plot'
set title 'Time against tree size (folders of 100 empty files, warm cache)'
set xlabel 'files in the tree'
set ylabel 'median time (s)'
set logscale xy
set xrange [$low:$high]
set format x '10^{%T}'
set format y '%g'
set grid
set key top left
set pointsize 1.2
plot '$work/plot.dat' index 0 using 1:2 with linespoints lw 2 title 'tessarin-check', \
     '' index 1 using 1:2 with linespoints lw 2 title 'floor (bench/floor.c)', \
     '' index 2 using 1:2 with linespoints lw 2 title 'mtree -k type'
EOF
echo "figures in $csv, plot in $plot" >&2
