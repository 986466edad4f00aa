#!/usr/bin/env bash
# Times `tessarin-check --list` against the manifest run on the same files, on
# 1,000 folders of 100 empty files (100,000 checks): the list as find prints it
# in the root (./dir/file), the same with the root's absolute path in front,
# the manifest with its count lines, and `find | sort | comm` (what a script
# does without the checker); each checker run also on one thread
# (TESSARIN_LIST_AHEAD=0). Rounds with the order turned; the ratios pair the
# commands within each round and take the median over the rounds.
#
#   bench/list-benchmark.sh [--rounds N] [--runs N] [--folders N] [--files M]
#     --rounds N   hyperfine rounds (default 10)
#     --runs N     timed runs per command in each round (default 5)
#     --folders N  folders in the tree (default 1000)
#     --files M    files in each (default 100)
#
# Needs a release build (made here if missing), hyperfine and jq
# (scripts/install-deps.sh installs both).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
usageLines=10,14
rounds=10
runs=5
folders=1000
files=100

while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=${2-}; shift 2 ;;
    --runs) runs=${2-}; shift 2 ;;
    --folders) folders=${2-}; shift 2 ;;
    --files) files=${2-}; shift 2 ;;
    *) usage ;;
    esac
done
for n in "$rounds" "$runs" "$folders" "$files"; do
    [[ $n =~ ^[1-9][0-9]*$ ]] || usage
done

buildChecker
makeWork tessarin-list-bench
tree=$work/tree
"$here/make-tree.sh" --folders "$folders" --files "$files" "$tree" "$work/tree.xml"
(cd "$tree" && find . -type f) >"$work/find.txt"
find "$tree" -type f >"$work/absolute.txt"
checks=$((folders * files))

# Every list must check clean, with the manifest's file rows.
for list in find.txt absolute.txt; do
    "$check" --list "$tree" "$work/$list" >"$work/rows"
    [ "$(grep -c '^OK' "$work/rows")" -eq "$checks" ] && ! grep -q '^ERROR' "$work/rows" \
        || { echo "list-benchmark: $list does not check clean" >&2; exit 1; }
done

names=(manifest list list-absolute manifest-1 list-1 find-sort-comm)
commands=(
    "'$check' '$tree' '$work/tree.xml'"
    "'$check' --list '$tree' '$work/find.txt'"
    "'$check' --list '$tree' '$work/absolute.txt'"
    "env TESSARIN_LIST_AHEAD=0 '$check' '$tree' '$work/tree.xml'"
    "env TESSARIN_LIST_AHEAD=0 '$check' --list '$tree' '$work/find.txt'"
    "bash -c \"cd '$tree' && find . -type f | sort | comm -13 - <(sort '$work/find.txt')\""
)
roundSay=1
timeRounds --style none --warmup 2

# Per command the median over every run; per pair the median of the rounds' ratios.
jq -rs --argjson checks "$checks" "$jqMedian"'
    (map(.results | map({key: .command, value: .median}) | from_entries)) as $rounds
    | def ratio(a; b): $rounds | map(.[a] / .[b]) | median;
    (map(.results[]) | group_by(.command) | map({key: .[0].command, value: (map(.times[]) | median)}) | from_entries) as $t
    | "tree: \($checks) files",
      "| command | median | ratio |",
      "|---|---:|---:|",
      "| manifest (with count lines) | \($t.manifest * 1000 | . * 10 | round / 10) ms | 1.00 |",
      "| --list, find . in the root | \($t.list * 1000 | . * 10 | round / 10) ms | \(ratio("list"; "manifest") * 100 | round / 100) |",
      "| --list, absolute paths | \($t["list-absolute"] * 1000 | . * 10 | round / 10) ms | \(ratio("list-absolute"; "manifest") * 100 | round / 100) |",
      "| find \\| sort \\| comm | \($t["find-sort-comm"] * 1000 | . * 10 | round / 10) ms | \(ratio("find-sort-comm"; "manifest") * 100 | round / 100) |",
      "| manifest, one thread | \($t["manifest-1"] * 1000 | . * 10 | round / 10) ms | 1.00 |",
      "| --list, one thread | \($t["list-1"] * 1000 | . * 10 | round / 10) ms | \(ratio("list-1"; "manifest-1") * 100 | round / 100) |"
' "$work"/round-*.json
