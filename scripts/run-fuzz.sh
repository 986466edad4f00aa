#!/usr/bin/env bash
# Builds the manifest reader's fuzz target with clang (preset "fuzz", apart
# from the gcc builds) and runs it for a bounded time, 60 seconds unless told.
# Fails on any crash, hang (10 s for one input), leak or sanitizer report;
# the input that did it is kept in build/fuzz/run/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
run=build/fuzz/run
rm -rf "$run"
mkdir -p "$run/corpus" "$run/artifacts"
build/fuzz/tests/fuzz/manifest_reader_fuzz \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=40000 \
  -print_final_stats=1 -artifact_prefix="$run/artifacts/" \
  "$run/corpus" tests/fuzz/corpus
echo "fuzz: no crash, hang, leak or sanitizer report in ${seconds} s"
