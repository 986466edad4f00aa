#!/usr/bin/env bash
# The digest service on one thread against libcrypto's own SHA-256 speed:
# content_digest_bench over one file of random bytes at each buffer size,
# warm and cold (its pages evicted before every pass, as vmtouch -e does),
# beside `openssl speed -evp sha256`, which hashes memory and reads nothing.
#
#   bench/content-digest-benchmark.sh [--size MiB] [--reps N] [--build DIR]
#     --size MiB  the file's size (default 1024)
#     --reps N    passes per buffer size (default 5)
#     --build DIR the release build holding content_digest_bench (default build/release)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
size=1024
reps=5
build=$source/build/release
while [ $# -gt 0 ]; do
    case $1 in
    --size) size=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--size MiB] [--reps N] [--build DIR]" >&2; exit 2 ;;
    esac
done
bench=$build/content_digest_bench
[ -x "$bench" ] || { echo "$bench: build it first (cmake --build --preset release --target content_digest_bench)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/content-digest-XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c "$((size * 1024 * 1024))" /dev/urandom > "$work/file"

"$bench" "$work/file" --reps "$reps"
"$bench" "$work/file" --reps "$reps" --cold
echo "# openssl speed -evp sha256, 256 KiB blocks, in kB/s (1000 bytes):"
openssl speed -evp sha256 -bytes 262144 -seconds 3 2>/dev/null | tail -1
