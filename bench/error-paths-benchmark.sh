#!/usr/bin/env bash
# Times tessarin-check on trees that fail their checks beside the same trees
# checked clean, in one run: counted folders of 1,000 to 32,766 files, and
# many folders, each damaged the same way:
#   clean    every file listed, every count right;
#   missing  one more file line in each folder than the folder holds (the count
#            one more too): the count fails, the file line fails, every file is listed;
#   extra    one file in each folder that no line names (the count one less):
#            the count fails and names the file;
#   both     one missing and one unlisted in each folder: the count holds, the
#            file line fails.
#
#   bench/error-paths-benchmark.sh [--rounds N] [--runs N] [--sizes "1000 8000 32766"]
#                                  [--many FOLDERSxFILES] [--ahead N] [--before CHECK] [--out DIR]
#     --rounds N  hyperfine rounds per tree, the order turned each round (default 5)
#     --runs N    timed runs per command in each round (default 3)
#     --sizes S   files in the one counted folder of each tree (default "1000 8000 32766";
#                 at most 32766, so that the missing case's count can be written)
#     --many S    the tree of many folders, FOLDERSxFILES (default 1000x100; none: leave it out)
#     --ahead N   threads listing ahead (default: none set, as the checker runs by default)
#     --before C  also times another tessarin-check (an earlier build) in the same
#                 rounds, after showing its rows and notes to be the same
#     --out DIR   where the figures go (default build/release/bench/error-paths)
#
# Ratios pair the commands within each round and take the median over rounds.
# Needs hyperfine and jq (scripts/install-deps.sh installs them).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
usageLines=14,25
rounds=5
runs=3
sizes="1000 8000 32766"
many=1000x100
ahead=
before=
out=$source/build/release/bench/error-paths

while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=${2-}; shift 2 ;;
    --runs) runs=${2-}; shift 2 ;;
    --sizes) sizes=${2-}; shift 2 ;;
    --many) many=${2-}; shift 2 ;;
    --ahead) ahead=${2-}; shift 2 ;;
    --before) before=${2-}; shift 2 ;;
    --out) out=${2-}; shift 2 ;;
    *) usage ;;
    esac
done
[[ $rounds =~ ^[1-9][0-9]*$ && $runs =~ ^[1-9][0-9]*$ && $sizes =~ ^[0-9\ ]*$ && $ahead =~ ^[0-9]*$ ]] || usage
[[ $many == none || $many =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage
for s in $sizes; do
    if [ "$s" -lt 2 ] || [ "$s" -gt 32766 ]; then
        echo "error-paths-benchmark: a size is 2 to 32766 files" >&2
        exit 2
    fi
done
aheadSetting
earlierChecker error-paths-benchmark

buildChecker
makeOut
makeWork tessarin-error-paths

cases=(clean missing extra both)

# Writes the manifest of one case from make-tree.sh's clean one, whose
# folders hold f*.dat listed, plus x-extra.dat in each folder of the tree.
caseManifest()
{
    local kind=$1 files=$2 count lines
    case $kind in
    clean) count=$((files + 1)) lines="x-extra.dat" ;;
    missing) count=$((files + 2)) lines="x-extra.dat x-gone.dat" ;;
    extra) count=$files lines="" ;;
    both) count=$((files + 1)) lines="x-gone.dat" ;;
    esac
    awk -v count="$count" -v lines="$lines" '
        BEGIN { n = split(lines, add, " ") }
        /^<FolerName / { sub(/count='\''[0-9]+'\''/, "count='\''" count "'\''") }
        /^<\/folerName>/ { for (i = 1; i <= n; i++) printf "<fileName>%s</fileName>\r\n", add[i] }
        { print }' "$tree.xml"
}

trees=()
for s in $sizes; do
    trees+=("1x$s 1 $s")
done
if [ "$many" != none ]; then
    trees+=("$many ${many%x*} ${many#*x}")
fi

results=$out/results.tsv
: >"$results"
for t in "${trees[@]}"; do
    read -r name folders size <<<"$t"
    files=$((size - 1))
    tree=$work/$name
    echo "== $name: $folders folders of $size files" >&2
    "$here/make-tree.sh" --folders "$folders" --files "$files" "$tree" "$tree.xml"
    find "$tree" -mindepth 1 -maxdepth 1 -type d -printf '%p/x-extra.dat\0' | xargs -0 touch
    names=()
    commands=()
    for kind in "${cases[@]}"; do
        caseManifest "$kind" "$files" >"$tree.$kind.xml"
        "$check" "$tree" "$tree.$kind.xml" >"$work/out.$kind" 2>&1 || true
        names+=("$kind")
        commands+=("env $aheadEnv '$check' '$tree' '$tree.$kind.xml'")
        if [ -n "$before" ]; then
            "$before" "$tree" "$tree.$kind.xml" >"$work/out.before" 2>&1 || true
            cmp -s "$work/out.$kind" "$work/out.before" ||
                { echo "$name $kind: the earlier checker's rows or notes differ" >&2; exit 1; }
            names+=("before-$kind")
            commands+=("env $aheadEnv '$before' '$tree' '$tree.$kind.xml'")
        fi
    done
    grep -q 'not listed in the manifest: x-extra.dat' "$work/out.extra" ||
        { echo "$name: the extra file was not named" >&2; exit 1; }

    # The failing cases exit 1: hyperfine is told to take that.
    timeRounds -i --style none --warmup 1 2>/dev/null
    for kind in "${cases[@]}"; do
        line="$name\t$folders\t$size\t$kind\t$(ms "$kind")\t$(jq --arg k "$kind" 'map(.[$k] / .clean)' <<<"$perRound" | median)"
        if [ -n "$before" ]; then
            line="$line\t$(ms "before-$kind")\t$(jq --arg k "before-$kind" 'map(.[$k] / ."before-clean")' <<<"$perRound" | median)"
            line="$line\t$(jq --arg k "$kind" 'map(.[$k] / .["before-" + $k])' <<<"$perRound" | median)"
        fi
        printf '%b\n' "$line" >>"$results"
    done
    rm -rf "$tree" "$tree".*xml "$tree.xml"
done

{
    if [ -n "$before" ]; then
        echo "| tree | case | after | after / clean | before | before / clean | after / before |"
        echo "|---|---|---:|---:|---:|---:|---:|"
        awk -F'\t' '{ printf "| %s x %s | %s | %.1f ms | %.2fx | %.1f ms | %.2fx | %.2fx |\n", $2, $3, $4, $5, $6, $7, $8, $9 }' "$results"
    else
        echo "| tree | case | time | / clean |"
        echo "|---|---|---:|---:|"
        awk -F'\t' '{ printf "| %s x %s | %s | %.1f ms | %.2fx |\n", $2, $3, $4, $5, $6 }' "$results"
    fi
} | tee "$out/summary.md"
