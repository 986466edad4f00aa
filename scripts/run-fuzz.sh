#!/usr/bin/env bash
# Builds the manifest reader's fuzz target with clang (preset "fuzz", apart
# from the gcc builds) and runs it for a bounded time, 60 seconds unless told.
# Fails on any crash, hang (10 s for one input), leak or sanitizer report;
# the input that did it is kept in build/fuzz/run/artifacts/.
#
# An input's first byte picks the locale (UTF-8, GBK or GB18030, made by
# scripts/install-deps.sh), so every run covers them all. A line about 1 MiB
# long costs as much as hundreds of short inputs, so five sixths of the time go
# to short lines and the rest to long ones, each with seeds of its own.
# To replay an artifact: TESSARIN_FUZZ_LINES=short|long, as its name says.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
long_seconds=$(( seconds / 6 > 0 ? seconds / 6 : 1 ))
short_seconds=$(( seconds - long_seconds > 0 ? seconds - long_seconds : 1 ))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# New inputs go to scratch corpora; the seeds in the repository stay as they are.
run=build/fuzz/run
rm -rf "$run"
fuzz() { # LINES SECONDS SEEDS
  mkdir -p "$run/$1/corpus" "$run/artifacts"
  TESSARIN_FUZZ_LINES="$1" build/fuzz/tests/fuzz/manifest_reader_fuzz \
    -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -max_len=40000 \
    -dict=tests/fuzz/manifest.dict \
    -print_final_stats=1 -artifact_prefix="$run/artifacts/$1-" \
    "$run/$1/corpus" "$3"
}
fuzz short "$short_seconds" tests/fuzz/corpus
fuzz long "$long_seconds" tests/fuzz/long-lines
echo "fuzz: no crash, hang, leak or sanitizer report in ${seconds} s"
