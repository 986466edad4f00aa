#!/usr/bin/env bash
# Times tessarin-check against the floor (bench/floor.c: one stat call per file,
# one directory listing per counted folder) and against mtree on the same tree
# of 300 folders of 108 empty files (32,700 checks), and measures peak memory,
# also on manifests 10 and 100 times as long over the same tree.
#
#   bench/run-benchmark.sh [--rounds N] [--runs N] [--warmup N] [--cpu N|none] [--out DIR] [--keep]
#                          [--plot FILE.png]
#     --rounds N  hyperfine rounds, the commands' order turned by one each round (default 20)
#     --runs N    timed runs per command in each round (default 5)
#     --warmup N  untimed runs per command before each round's runs (default 2)
#     --cpu N     pin every run to CPU N (default: the last one); none: no pinning
#     --out DIR   where the figures go (default build/release/bench)
#     --keep      keep the temporary tree and say where it is
#     --plot F    then time the three over 10^3 to 10^6 files (bench/plot-benchmark.sh)
#                 and draw time against size into F, the figures in DIR/sizes.csv
#
# Installs the Debian packages it needs (mtree-netbsd hyperfine time jq, and
# gnuplot-nox with --plot) when they are missing, and builds tessarin-check
# (release preset) and the floor.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
usageLines=7,16
rounds=20
runs=5
warmup=2
out=$source/build/release/bench
plot=

while [ $# -gt 0 ]; do
    case $1 in
    --plot) plot=${2-}; [ -n "$plot" ] || usage; shift 2 ;;
    *) timingOption "$@"; [ "$taken" -gt 0 ] || usage; shift "$taken" ;;
    esac
done
timingOptionsChecked
[[ -z $plot || $plot == /* ]] || plot=$PWD/$plot

# --- packages the benchmark alone needs --------------------------------------
packages=(mtree-netbsd hyperfine time jq)
[ -z "$plot" ] || packages+=(gnuplot-nox)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- build --------------------------------------------------------------------
say "building tessarin-check (release) and the floor"
buildChecker
makeOut
floor=$out/floor
cc -O2 -std=c11 -Wall -Wextra -Wpedantic -o "$floor" "$here/floor.c"

# --- the tree -----------------------------------------------------------------
makeWork tessarin-bench "$keep"
tree=$work/tree
manifest=$work/tree.xml
layout=$work/tree.mtree
say "generating 300 folders of 108 files in $work"
"$here/make-tree.sh" --folders 300 --files 108 "$tree" "$manifest"
"$here/make-tree.sh" --folders 300 --files 108 --repeat 10 --manifest-only "$tree" "$work/tree-x10.xml"
"$here/make-tree.sh" --folders 300 --files 108 --repeat 100 --manifest-only "$tree" "$work/tree-x100.xml"
mtree -c -k type -p "$tree" >"$layout"

names=(tessarin-check floor mtree)
commands=(
    "'$check' '$tree' '$manifest'"
    "'$floor' '$tree' '$manifest'"
    "mtree -f '$layout' -p '$tree' -k type"
)

# --- every command must pass its check before it is timed ---------------------
say "checking that all three pass on the tree"
"$check" "$tree" "$manifest" >"$work/rows"
rows=$(grep -c -E '^(OK|ERROR)'$'\t' "$work/rows" || true)
errors=$(grep -c '^ERROR' "$work/rows" || true)
if [ "$rows" -ne 32700 ] || [ "$errors" -ne 0 ]; then
    echo "tessarin-check: $rows rows, $errors errors; expected 32700 and 0" >&2
    exit 1
fi
[ "$("$floor" "$tree" "$manifest" | tail -1)" = "32700 checks, 0 errors" ] || { echo "floor: unexpected result" >&2; exit 1; }
mtree -f "$layout" -p "$tree" -k type >/dev/null || { echo "mtree: the tree does not match its layout file" >&2; exit 1; }

# --- time ---------------------------------------------------------------------
# The machine is shared, so its load drifts: rounds with the order turned give
# every command the same share of good and bad moments, and pinning to one CPU
# keeps migrations out of the figures.
say "timing: $rounds rounds of $runs runs per command, $warmup warm-up runs each${pin:+, on CPU $cpu}"
rm -f "$out"/round-*.json "$out"/round-*.md "$out"/round-*.log "$out"/times.*
roundDir=$out roundLog=1 roundMarkdown=1 roundSay=1
timeRounds --style basic --warmup "$warmup"
# All rounds' runs of a command, pooled: the median is taken over them. The
# ratios pair the commands within each round (same moment, same load) and take
# the median over the rounds, which is what the targets are judged on.
jq -s "$jqMedian"'
    (map(.results | map({key: .command, value: .median}) | from_entries)) as $rounds
    | {results: [map(.results[]) | group_by(.command)[] | {
            command: .[0].command,
            times: (map(.times[]) | sort),
            round_medians: map(.median),
            user: (map(.user) | add / length),
            system: (map(.system) | add / length)}
        | .median = (.times | median)],
       ratios: {
            check_vs_floor: ($rounds | map(.["tessarin-check"] / .floor) | median),
            mtree_vs_floor: ($rounds | map(.mtree / .floor) | median),
            check_vs_mtree: ($rounds | map(.["tessarin-check"] / .mtree) | median),
            per_round: $rounds}}' \
    "$out"/round-*.json >"$out/times.json"

# --- peak memory --------------------------------------------------------------
# The largest of five runs, in KiB, as GNU time reports the peak resident set.
peakKiB()
{
    local most=0 kib
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null
        kib=$(tail -1 "$work/peak")
        [ "$kib" -gt "$most" ] && most=$kib
    done
    echo "$most"
}
say "peak memory"
declare -A peak
peak[tessarin-check]=$(peakKiB "$check" "$tree" "$manifest")
peak[floor]=$(peakKiB "$floor" "$tree" "$manifest")
peak[mtree]=$(peakKiB mtree -f "$layout" -p "$tree" -k type)
# One run each of the long manifests (a hundred times as long takes seconds),
# counting its rows while the peak is taken.
for k in 10 100; do
    got=$(/usr/bin/time -f '%M' -o "$work/peak" "$check" "$tree" "$work/tree-x$k.xml" | grep -c '^OK'$'\t' || true)
    want=$((32700 * k))
    [ "$got" -eq "$want" ] || { echo "tessarin-check: $got rows on the x$k manifest, expected $want" >&2; exit 1; }
    peak[x$k]=$(tail -1 "$work/peak")
done

# --- report -------------------------------------------------------------------
field() { jq -r --arg n "$1" ".results[] | select(.command == \$n) | $2" "$out/times.json"; }
ms() { awk -v t="$(field "$1" .median)" 'BEGIN { printf "%.1f", t * 1000 }'; }
spread() { field "$1" '.round_medians | "\(min * 1000 | round)-\(max * 1000 | round)"'; }
cpuMs() { field "$1" '"\(.user * 1000 | round) + \(.system * 1000 | round)"'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
paired() { awk -v r="$(jq -r ".ratios.$1" "$out/times.json")" 'BEGIN { printf "%.2f", r }'; }
verdict() { if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi; }
sizeMiB() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }

tCheck=$(ms tessarin-check)
tFloor=$(ms floor)
tMtree=$(ms mtree)
rFloor=$(paired check_vs_floor)
rMtreeFloor=$(paired mtree_vs_floor)
rMtree=$(paired check_vs_mtree)
fs=$(df --output=fstype "$work" | tail -1 | tr -d ' ')
model=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
pinned=${pin:+pinned to one CPU}

{
    echo "Machine: $(nproc) cores ($model), $(free -g | awk '/^Mem:/ { print $2 }') GiB, Linux $(uname -r), tree on $fs, warm cache${pinned:+, $pinned}."
    echo "Ratios pair the commands within each round and take the median over the rounds."
    echo "Tree: 300 folders of 108 empty files, manifest of 33,001 lines (32,700 checks); $rounds rounds of $runs runs per command."
    echo
    echo "| Command | Median | vs floor, paired | Round medians | CPU user + sys | Peak memory |"
    echo "|---|---:|---:|---:|---:|---:|"
    echo "| \`tessarin-check ROOT MANIFEST\` | $tCheck ms | ${rFloor}x | $(spread tessarin-check) ms | $(cpuMs tessarin-check) ms | $(mib "${peak[tessarin-check]}") MiB |"
    echo "| floor (\`bench/floor.c\`) | $tFloor ms | 1.00x | $(spread floor) ms | $(cpuMs floor) ms | $(mib "${peak[floor]}") MiB |"
    echo "| \`mtree -f LAYOUT -p ROOT -k type\` | $tMtree ms | ${rMtreeFloor}x | $(spread mtree) ms | $(cpuMs mtree) ms | $(mib "${peak[mtree]}") MiB |"
    echo
    echo "Peak memory of tessarin-check as the manifest grows (same tree, listed k times over):"
    echo
    echo "| Manifest | Checks | Size | Peak memory |"
    echo "|---|---:|---:|---:|"
    echo "| x1 | 32,700 | $(sizeMiB "$manifest") | $(mib "${peak[tessarin-check]}") MiB |"
    echo "| x10 | 327,000 | $(sizeMiB "$work/tree-x10.xml") | $(mib "${peak[x10]}") MiB |"
    echo "| x100 | 3,270,000 | $(sizeMiB "$work/tree-x100.xml") | $(mib "${peak[x100]}") MiB |"
    echo
    echo "Targets:"
    echo "- within 1.3x of the floor: ${rFloor}x, $(verdict "$rFloor <= 1.3")"
    echo "- no slower than mtree: ${rMtree}x mtree's time, $(verdict "$rMtree <= 1.0")"
    echo "- peak memory under 20 MB: $(mib "${peak[tessarin-check]}") MiB, $(verdict "${peak[tessarin-check]} * 1024 < 20000000")"
    # A hundred times the lines may not add more than a few pages of noise.
    echo "- peak memory not growing with the manifest: $(mib "${peak[tessarin-check]}") MiB at x1, $(mib "${peak[x100]}") MiB at x100, $(verdict "${peak[x100]} - ${peak[tessarin-check]} < 256")"
} | tee "$out/summary.md"
echo >&2
echo "figures in $out: summary.md, times.json (all rounds pooled), round-N.json/.md/.log (hyperfine's own)" >&2
if [ -n "$plot" ]; then
    say "time against size"
    FLOOR=$floor "$here/plot-benchmark.sh" --csv "$out/sizes.csv" "$plot"
fi
