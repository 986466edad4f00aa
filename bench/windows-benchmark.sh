#!/usr/bin/env bash
# Times tessarin-check.exe under Wine against the Windows floor
# (bench/floor-windows.c: one FindFirstFileExW listing per counted folder) on
# the tree of 300 folders of 108 empty files (32,700 checks), both in the same
# rounds, with Wine's own start-up (bench/wine-start.c, a program that does
# nothing) measured alone and taken off both.
#
#   bench/windows-benchmark.sh [--rounds N] [--runs N] [--warmup N] [--cpu N|none] [--out DIR] [--keep]
#     --rounds N  hyperfine rounds, the commands' order turned by one each round (default 10)
#     --runs N    timed runs per command in each round (default 5)
#     --warmup N  untimed runs per command before each round's runs (default 2)
#     --cpu N     pin every run to CPU N (default: the last one); none: no pinning
#     --out DIR   where the figures go (default build/windows-release/bench)
#     --keep      keep the temporary tree and say where it is
#
# Builds tessarin-check.exe (a release cross build in build/windows-release),
# the floor and the empty program with mingw-w64, and runs them in a Wine
# prefix of that build's own, with a persistent wineserver, stopped at the end.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
usageLines=8,14
rounds=10
runs=5
warmup=2
out=$source/build/windows-release/bench

while [ $# -gt 0 ]; do
    case $1 in
    *) timingOption "$@"; [ "$taken" -gt 0 ] || usage; shift "$taken" ;;
    esac
done
timingOptionsChecked
for tool in hyperfine jq wine wineserver x86_64-w64-mingw32-gcc-posix; do
    command -v "$tool" >/dev/null || { echo "windows-benchmark.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

# --- build --------------------------------------------------------------------
build=$source/build/windows-release
say "building tessarin-check.exe (release cross build), the floor and the empty program"
cd "$source"
cmake -G Ninja -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DTESSARIN_BUILD_GUI=OFF -DTESSARIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tessarin-check -j "$(($(nproc) < 8 ? $(nproc) : 8))" >/dev/null
makeOut
check=$build/cli/tessarin-check.exe
floor=$out/floor-windows.exe
empty=$out/wine-start.exe
x86_64-w64-mingw32-gcc-posix -O2 -std=c11 -Wall -Wextra -Wpedantic -static -o "$floor" "$here/floor-windows.c"
x86_64-w64-mingw32-gcc-posix -O2 -std=c11 -Wall -Wextra -Wpedantic -static -o "$empty" "$here/wine-start.c"

# --- Wine ---------------------------------------------------------------------
useWine "$build/wineprefix"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-winbench.XXXXXX")
cleanup()
{
    stopWine
    if [ "$keep" -eq 1 ]; then echo "tree kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
say "starting a persistent wineserver for $WINEPREFIX"
# Every stream redirected: Wine's services inherit them and would hold them open.
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1

# --- the tree -----------------------------------------------------------------
tree=$work/tree
manifest=$work/tree.xml
say "generating 300 folders of 108 files in $work"
"$here/make-tree.sh" --folders 300 --files 108 "$tree" "$manifest"
winTree=$(wine winepath -w "$tree" 2>/dev/null | tr -d '\r')
winManifest=$(wine winepath -w "$manifest" 2>/dev/null | tr -d '\r')

names=(tessarin-check.exe floor wine-start)
commands=(
    "wine '$check' '$winTree' '$winManifest'"
    "wine '$floor' '$winTree' '$winManifest'"
    "wine '$empty'"
)

# --- both must pass their check before they are timed ------------------------
say "checking that both pass on the tree"
wine "$check" "$winTree" "$winManifest" >"$work/rows"
rows=$(grep -c -E '^(OK|ERROR)'$'\t' "$work/rows" || true)
errors=$(grep -c '^ERROR' "$work/rows" || true)
if [ "$rows" -ne 32700 ] || [ "$errors" -ne 0 ]; then
    echo "tessarin-check.exe: $rows rows, $errors errors; expected 32700 and 0" >&2
    exit 1
fi
[ "$(wine "$floor" "$winTree" "$winManifest" | tail -1)" = "32700 checks, 0 errors" ] ||
    { echo "floor-windows: unexpected result" >&2; exit 1; }

# --- time ---------------------------------------------------------------------
# Rounds with the order turned give every command the same share of the shared
# machine's good and bad moments; one CPU keeps migrations out of the figures.
say "timing: $rounds rounds of $runs runs per command, $warmup warm-up runs each${pin:+, on CPU $cpu}"
rm -f "$out"/round-*.json "$out"/round-*.log "$out"/times.json
roundDir=$out roundLog=1 roundSay=1
timeRounds --style basic --warmup "$warmup"
# Medians over all runs pooled; the start-up is taken off within each round
# (same moment, same load) and the ratio's median is taken over the rounds.
jq -s "$jqMedian"'
    (map(.results | map({key: .command, value: .median}) | from_entries)) as $rounds
    | {results: [map(.results[]) | group_by(.command)[] | {
            command: .[0].command,
            times: (map(.times[]) | sort),
            round_medians: map(.median)}
        | .median = (.times | median)],
       net: {
            check: ($rounds | map(.["tessarin-check.exe"] - .["wine-start"]) | median),
            floor: ($rounds | map(.floor - .["wine-start"]) | median)},
       ratios: {
            check_vs_floor_after_start: ($rounds | map((.["tessarin-check.exe"] - .["wine-start"]) / (.floor - .["wine-start"])) | median),
            check_vs_floor_whole: ($rounds | map(.["tessarin-check.exe"] / .floor) | median),
            per_round: $rounds}}' \
    "$out"/round-*.json >"$out/times.json"

# --- report -------------------------------------------------------------------
field() { jq -r --arg n "$1" ".results[] | select(.command == \$n) | $2" "$out/times.json"; }
ms() { awk -v t="$(field "$1" .median)" 'BEGIN { printf "%.1f", t * 1000 }'; }
spread() { field "$1" '.round_medians | "\(min * 1000 | round)-\(max * 1000 | round)"'; }
netMs() { awk -v t="$(jq -r ".net.$1" "$out/times.json")" 'BEGIN { printf "%.1f", t * 1000 }'; }
ratio() { awk -v r="$(jq -r ".ratios.$1" "$out/times.json")" 'BEGIN { printf "%.2f", r }'; }
verdict() { if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi; }

rAfter=$(ratio check_vs_floor_after_start)
model=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
{
    echo "Machine: $(nproc) cores ($model), Linux $(uname -r), $(wine --version), code page 936, warm cache${pin:+, pinned to one CPU}."
    echo "Tree: 300 folders of 108 empty files (32,700 checks); $rounds rounds of $runs runs per command; rows to /dev/null."
    echo
    echo "| Command under Wine | Median | Round medians | After start-up (paired) |"
    echo "|---|---:|---:|---:|"
    echo "| \`tessarin-check.exe ROOT MANIFEST\` | $(ms tessarin-check.exe) ms | $(spread tessarin-check.exe) ms | $(netMs check) ms |"
    echo "| floor (\`bench/floor-windows.c\`) | $(ms floor) ms | $(spread floor) ms | $(netMs floor) ms |"
    echo "| Wine start-up alone (\`bench/wine-start.c\`) | $(ms wine-start) ms | $(spread wine-start) ms | - |"
    echo
    echo "Target: at most 2x the floor after start-up: ${rAfter}x, $(verdict "$rAfter <= 2.0") (whole runs: $(ratio check_vs_floor_whole)x)."
} | tee "$out/summary.md"
echo >&2
echo "figures in $out: summary.md, times.json (all rounds pooled), round-N.json/.log (hyperfine's own)" >&2
