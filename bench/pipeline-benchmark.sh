#!/usr/bin/env bash
# Times the pipeline features of tessarin-check on a tree of 300 folders of
# 108 empty files each (32,700 checks): --generate beside `mtree -c -k type`,
# and the json, jsonl and junit formats beside the text format. Prints the
# medians and the ratios against the targets (generate no slower than mtree;
# json and junit within 1.5x of text).
#
#   bench/pipeline-benchmark.sh [RUNS]     (default 20 runs each)
#
# Needs a release build (made here if missing), hyperfine and mtree-netbsd
# (scripts/install-deps.sh installs both).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench-common.sh
. "$here/bench-common.sh"
runs="${1:-20}"

buildChecker
checker=$check
makeWork tessarin-pipeline-bench
tree="$work/tree"
# The tree alone: its manifest is the one --generate writes.
"$here/make-tree.sh" --folders 300 --files 108 "$tree" "$work/made.xml"
manifest="$work/tree.xml"
"$checker" --generate "$tree" > "$manifest"
# The generated manifest must check clean: 32,700 OK rows.
"$checker" "$tree" "$manifest" > "$work/check.txt"
tail -n 1 "$work/check.txt"
[ "$(grep -c '^OK' "$work/check.txt")" -eq 32700 ] || { echo "round trip failed" >&2; exit 1; }

median() { # hyperfine JSON, index of the command -> median in ms
  grep -o '"median": [0-9.e+-]*' "$1" | sed -n "$(( $2 + 1 ))p" | awk '{ printf "%.1f", $2 * 1000 }'
}

hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/generate.json" \
  -n "tessarin-check --generate" "$checker --generate $tree" \
  -n "mtree -c -k type" "mtree -c -k type -p $tree"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/formats.json" \
  -n text "$checker $tree $manifest" \
  -n json "$checker --format json $tree $manifest" \
  -n jsonl "$checker --format jsonl $tree $manifest" \
  -n junit "$checker --format junit $tree $manifest"

gen=$(median "$work/generate.json" 0); mtree=$(median "$work/generate.json" 1)
text=$(median "$work/formats.json" 0); json=$(median "$work/formats.json" 1)
jsonl=$(median "$work/formats.json" 2); junit=$(median "$work/formats.json" 3)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo
echo "median ms: generate $gen, mtree -c $mtree (ratio $(ratio "$gen" "$mtree"), target <= 1.00)"
echo "median ms: text $text, json $json ($(ratio "$json" "$text")x), jsonl $jsonl ($(ratio "$jsonl" "$text")x)," \
     "junit $junit ($(ratio "$junit" "$text")x); target <= 1.50x"
