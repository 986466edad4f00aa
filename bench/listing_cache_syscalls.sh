#!/usr/bin/env bash
# Counts the system calls of one check run per shape and path with strace -c -f:
# the stat calls fall, the listings stay. Usage (after a release build):
#   bench/listing_cache_syscalls.sh [BENCH_BINARY] [DIR]
set -euo pipefail
bench=${1:-build/release/listing_cache_bench}
dir=${2:-${TMPDIR:-/tmp}/tessarin-listing-bench}
command -v strace >/dev/null || { echo "strace is missing: scripts/install-deps.sh installs it" >&2; exit 2; }
shapes=(a b c c-all d)
# Builds the trees and manifests once (a single quick timing pass).
"$bench" --dir "$dir" --reps 1 --shapes "$(IFS=,; echo "${shapes[*]}")" >/dev/null

count() { # strace summary file, call names...
  local file=$1; shift
  local total=0 n
  for name in "$@"; do
    n=$(awk -v c="$name" '$NF == c { print $4 }' "$file" | head -n1)
    total=$((total + ${n:-0}))
  done
  echo "$total"
}

echo "| shape | path | stat calls | opens | getdents64 | all calls |"
echo "|---|---|---:|---:|---:|---:|"
for shape in "${shapes[@]}"; do
  for path in floor one-probe listings; do
    out=$(mktemp)
    strace -c -f -o "$out" "$bench" --dir "$dir" --shapes "$shape" --only "$path" >/dev/null
    stats=$(count "$out" newfstatat statx stat lstat fstatat64)
    opens=$(count "$out" openat open)
    dents=$(count "$out" getdents64)
    all=$(awk '$NF == "total" { print $4 }' "$out")
    echo "| $shape | $path | $stats | $opens | $dents | $all |"
    rm -f "$out"
  done
done
