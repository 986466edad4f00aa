#!/usr/bin/env bash
# Times tessarin-check, with its default read-ahead listing and on one thread
# (TESSARIN_LIST_AHEAD=0), against two floors at every size, in one run:
#   walker         (bench/walker.c) lists every folder with getdents64, nothing more;
#   listing floor  (bench/listing-floor.c) reads the same manifest, lists each
#                  counted folder into a hash set, answers the file lines from it
#                  and writes the same rows.
# Trees of 100, 1,000 and 10,000 folders of 100 empty files (10,100, 101,000 and
# 1,010,000 checks), the standard 300 folders of 108 (32,700 checks), and one
# folder of 100,000 files whose manifest has no count line.
#
#   bench/floors-benchmark.sh [--rounds N] [--runs N] [--sizes "4 5 6"] [--ahead N] [--cold]
#                             [--out DIR] [--no-count-trees] [--before CHECK] [--trees DIR]
#     --rounds N  hyperfine rounds per tree, the order turned each round (default 5)
#     --runs N    timed runs per command in each round (default 3)
#     --sizes S   which powers of ten of checks to time (default "4 5 6"; 7 needs
#                 ten million free inodes, see df -i)
#     --ahead N   threads listing ahead for the read-ahead runs, for the disk too
#                 (default: none set, as the checker runs by default)
#     --cold      instead, each run on a cold cache (as root: the page cache is
#                 dropped before every run), the checker beside the walker on one
#                 thread and on as many as the machine has cores; the 10,000 x 100 tree only
#     --out DIR   where the figures go (default build/release/bench/floors)
#     --no-count-trees  also 1,000 folders of 100 and 10,000 of 10, no count lines
#     --before C  also times another tessarin-check on one thread (an earlier
#                 build), in the same rounds, and adds a table of the two; with
#                 --cold, that build listing ahead instead
#     --trees DIR make the trees in DIR and keep them; a tree already there is
#                 used as it is (the 10^7 tree takes minutes to make)
#
# Ratios pair the commands within each round and take the median over rounds.
# Needs hyperfine, jq and GNU time (scripts/install-deps.sh installs them).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
usageLines=12,29
rounds=5
runs=3
sizes="4 5 6"
ahead=
cold=0
out=$source/build/release/bench/floors
noCountTrees=0
before=
keep=

while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=${2-}; shift 2 ;;
    --runs) runs=${2-}; shift 2 ;;
    --sizes) sizes=${2-}; shift 2 ;;
    --ahead) ahead=${2-}; shift 2 ;;
    --cold) cold=1; shift ;;
    --out) out=${2-}; shift 2 ;;
    --no-count-trees) noCountTrees=1; shift ;;
    --before) before=${2-}; shift 2 ;;
    --trees) keep=${2-}; shift 2 ;;
    *) usage ;;
    esac
done
[[ $rounds =~ ^[1-9][0-9]*$ && $runs =~ ^[1-9][0-9]*$ && $sizes =~ ^[4-7\ ]+$ && $ahead =~ ^[0-9]*$ ]] || usage
if [ "$cold" = 1 ] && ! [ -w /proc/sys/vm/drop_caches ]; then
    echo "--cold drops the page cache: run it as root" >&2
    exit 2
fi
# The read-ahead runs: the checker's own choice of threads unless --ahead gives one.
aheadSetting
earlierChecker floors-benchmark

buildChecker
makeOut
cc -O2 -std=c11 -Wall -Wextra -Wpedantic -pthread -o "$out/walker" "$here/walker.c"
cc -O2 -std=c11 -Wall -Wextra -Wpedantic -o "$out/listing-floor" "$here/listing-floor.c"

makeWork tessarin-floors

# name, folders, files, extra make-tree options
trees=()
if [ "$cold" = 1 ]; then
    trees=("1e6 10000 100 -")
else
    for s in $sizes; do
        trees+=("1e$s $((10 ** (s - 2))) 100 -")
    done
    trees+=("std 300 108 -" "one 1 100000 --no-counts")
    if [ "$noCountTrees" -eq 1 ]; then
        trees+=("mid 1000 100 --no-counts" "small 10000 10 --no-counts")
    fi
fi
cores=$(nproc)

# Adds the earlier build, run with the setting given, to the commands timed
# for the tree, once its rows are shown to be the same.
addBefore()
{
    "$before" "$tree" "$tree.xml" >"$work/rows.before" || true
    cmp -s "$work/rows.check" "$work/rows.before" || { echo "$name: the earlier checker's rows differ" >&2; exit 1; }
    names+=(before)
    commands+=("env $1 '$before' '$tree' '$tree.xml'")
}


results=$out/results.tsv
: >"$results"
: >"$results.before"
for t in "${trees[@]}"; do
    read -r name folders files opts <<<"$t"
    [ "$opts" = - ] && opts=
    if [ -n "$keep" ]; then
        mkdir -p "$keep"
        tree=$(cd "$keep" && pwd)/$name-$folders-$files${opts:+-nocount}
    else
        tree=$work/$name
    fi
    echo "== $name: $folders folders of $files files" >&2
    # shellcheck disable=SC2086
    if [ -z "$keep" ] || ! [ -d "$tree" ] || ! [ -f "$tree.xml" ]; then
        rm -rf "$tree" "$tree.xml"
        "$here/make-tree.sh" --folders "$folders" --files "$files" $opts "$tree" "$tree.xml"
    fi
    "$check" "$tree" "$tree.xml" >"$work/rows.check"
    "$out/listing-floor" "$tree" "$tree.xml" >"$work/rows.floor"
    cmp -s "$work/rows.check" "$work/rows.floor" || { echo "$name: the listing floor's rows differ" >&2; exit 1; }
    checks=$(grep -c -E '^(OK|ERROR)'$'\t' "$work/rows.check" || true)

    if [ "$cold" = 1 ]; then
        # Every run starts from a cold cache: the tree, the manifest and the
        # programs are read from the disk again.
        names=(check single walker walkerAll)
        commands=("env $aheadEnv '$check' '$tree' '$tree.xml'" "env TESSARIN_LIST_AHEAD=0 '$check' '$tree' '$tree.xml'"
            "env '$out/walker' '$tree'" "env '$out/walker' -j $cores '$tree'")
        # The earlier build as it runs by default, listing ahead too.
        [ -z "$before" ] || addBefore "$aheadEnv"
        timeRounds --style none --prepare "sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'"
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$checks" "$(ms single)" "$(ms check)" "$(ms walker)" "$(ms walkerAll)" \
            "$(jq 'map(.single / .walker)' <<<"$perRound" | median)" "$(jq 'map(.check / .walker)' <<<"$perRound" | median)" >>"$results"
        if [ -n "$before" ]; then
            printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$checks" "$(ms before)" "$(ms check)" \
                "$(jq 'map(.before / .walker)' <<<"$perRound" | median)" "$(jq 'map(.check / .before)' <<<"$perRound" | median)" \
                >>"$results.before"
        fi
        [ -n "$keep" ] || rm -rf "$tree" "$tree.xml"
        continue
    fi

    names=(check single floor walker)
    # Every command starts through env, as the checker runs need it for their
    # setting: env's own start (about 0.8 ms here) is then no part of a ratio.
    commands=("env $aheadEnv '$check' '$tree' '$tree.xml'" "env TESSARIN_LIST_AHEAD=0 '$check' '$tree' '$tree.xml'"
        "env '$out/listing-floor' '$tree' '$tree.xml'" "env '$out/walker' '$tree'")
    [ -z "$before" ] || addBefore TESSARIN_LIST_AHEAD=0
    timeRounds --style none --warmup 1
    vsFloor=$(jq 'map(.single / .floor)' <<<"$perRound" | median)
    vsWalker=$(jq 'map(.single / .walker)' <<<"$perRound" | median)
    aheadVsWalker=$(jq 'map(.check / .walker)' <<<"$perRound" | median)
    peak=$( { /usr/bin/time -f '%M' env TESSARIN_LIST_AHEAD=0 "$check" "$tree" "$tree.xml" >/dev/null; } 2>&1 | tail -1)
    aheadPeak=$( { /usr/bin/time -f '%M' env $aheadEnv "$check" "$tree" "$tree.xml" >/dev/null; } 2>&1 | tail -1)
    floorPeak=$( { /usr/bin/time -f '%M' "$out/listing-floor" "$tree" "$tree.xml" >/dev/null; } 2>&1 | tail -1)
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$checks" "$(ms single)" "$(ms floor)" \
        "$(ms walker)" "$vsFloor" "$vsWalker" "$peak" "$floorPeak" "$(ms check)" "$aheadVsWalker" "$aheadPeak" >>"$results"
    if [ -n "$before" ]; then
        beforeVsFloor=$(jq 'map(.before / .floor)' <<<"$perRound" | median)
        afterVsBefore=$(jq 'map(.single / .before)' <<<"$perRound" | median)
        beforePeak=$( { /usr/bin/time -f '%M' env TESSARIN_LIST_AHEAD=0 "$before" "$tree" "$tree.xml" >/dev/null; } 2>&1 | tail -1)
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$checks" "$(ms before)" "$(ms single)" \
            "$beforeVsFloor" "$vsFloor" "$afterVsBefore" "$beforePeak" "$peak" "$(ms floor)" "$(ms walker)" >>"$results.before"
    fi
    [ -n "$keep" ] || rm -rf "$tree" "$tree.xml"
done

if [ "$cold" = 1 ]; then
    {
        echo "| tree, cold cache | checks | one thread | read-ahead ($aheadLabel) | walker | walker on $cores threads | one thread / walker | read-ahead / walker |"
        echo "|---|---:|---:|---:|---:|---:|---:|---:|"
        awk -F'\t' '{ printf "| checks %s | %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.2fx | %.2fx |\n", $1, $2, $3, $4, $5, $6, $7, $8 }' "$results"
        if [ -n "$before" ]; then
            echo
            echo "| tree, cold cache | checks | before, read-ahead | after, read-ahead | before / walker | after / before |"
            echo "|---|---:|---:|---:|---:|---:|"
            awk -F'\t' '{ printf "| checks %s | %d | %.1f ms | %.1f ms | %.2fx | %.2fx |\n", $1, $2, $3, $4, $5, $6 }' "$results.before"
        fi
    } | tee "$out/cold.md"
    exit 0
fi

{
    echo "| tree | checks | one thread | listing floor | walker | one thread / floor | one thread / walker | tenfold step | read-ahead ($aheadLabel) | read-ahead / walker | peak: one thread, read-ahead, floor |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    awk -F'\t' '{
        step = "";
        if ($1 ~ /^1e/ && prev != "") step = sprintf("%.1fx", $3 / prev);
        if ($1 ~ /^1e/) prev = $3;
        label = $1 == "std" ? "300 x 108" : $1 == "one" ? "1 x 100,000, no count" : $1 == "mid" ? "1,000 x 100, no count" \
            : $1 == "small" ? "10,000 x 10, no count" : "checks " $1;
        printf "| %s | %d | %.1f ms | %.1f ms | %.1f ms | %.2fx | %.2fx | %s | %.1f ms | %.2fx | %.1f / %.1f / %.1f MiB |",
            label, $2, $3, $4, $5, $6, $7, step, $10, $11, $8 / 1024, $12 / 1024, $9 / 1024;
        printf "\n" }' "$results"
} | tee "$out/summary.md"

[ -n "$before" ] || exit 0
# One thread, the earlier checker against this one, with the tenfold steps of
# both and of the two floors.
{
    echo
    echo "| tree | checks | before | after | before / floor | after / floor | after / before | tenfold step: before, after, floor, walker | peak: before, after |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
    awk -F'\t' '{
        step = "";
        if ($1 ~ /^1e/ && pb != "") step = sprintf("%.1fx, %.1fx, %.1fx, %.1fx", $3 / pb, $4 / pa, $10 / pf, $11 / pw);
        if ($1 ~ /^1e/) { pb = $3; pa = $4; pf = $10; pw = $11 }
        label = $1 == "std" ? "300 x 108" : $1 == "one" ? "1 x 100,000, no count" : "checks " $1;
        printf "| %s | %d | %.1f ms | %.1f ms | %.2fx | %.2fx | %.2fx | %s | %.1f / %.1f MiB |\n",
            label, $2, $3, $4, $5, $6, $7, step, $8 / 1024, $9 / 1024 }' "$results.before"
} | tee "$out/before.md"
