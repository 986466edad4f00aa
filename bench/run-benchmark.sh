#!/usr/bin/env bash
# Times tessarin-check against the floor (bench/floor.c: one stat call per file,
# one directory listing per counted folder) and against mtree on the same tree
# of 300 folders of 108 empty files (32,700 checks), and measures peak memory,
# also on manifests 10 and 100 times as long over the same tree.
#
#   bench/run-benchmark.sh [--runs N] [--warmup N] [--out DIR] [--keep]
#     --runs N    timed runs per command (default 50)
#     --warmup N  untimed runs first, so every command meets a warm cache (default 5)
#     --out DIR   where the figures go (default build/release/bench)
#     --keep      keep the temporary tree and say where it is
#
# Installs the Debian packages it needs (mtree-netbsd hyperfine time jq) when
# they are missing, and builds tessarin-check (release preset) and the floor.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
runs=50
warmup=5
out=$source/build/release/bench
keep=0

usage()
{
    sed -n '7,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=${2-}; shift 2 ;;
    --warmup) warmup=${2-}; shift 2 ;;
    --out) out=${2-}; shift 2 ;;
    --keep) keep=1; shift ;;
    *) usage ;;
    esac
done
[[ $runs =~ ^[1-9][0-9]*$ && $warmup =~ ^[0-9]+$ && -n $out ]] || usage

say() { printf '\n== %s\n' "$*" >&2; }

# --- packages the benchmark alone needs --------------------------------------
packages=(mtree-netbsd hyperfine time jq)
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
cd "$source"
cmake --preset release >/dev/null
cmake --build --preset release --target tessarin-check -j "$(($(nproc) < 8 ? $(nproc) : 8))" >/dev/null
mkdir -p "$out"
out=$(cd "$out" && pwd)
check=$source/build/release/cli/tessarin-check
floor=$out/floor
cc -O2 -std=c11 -Wall -Wextra -Wpedantic -o "$floor" "$here/floor.c"

# --- the tree -----------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-bench.XXXXXX")
if [ "$keep" -eq 1 ]; then
    trap 'echo "tree kept in $work" >&2' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
tree=$work/tree
manifest=$work/tree.xml
spec=$work/tree.mtree
say "generating 300 folders of 108 files in $work"
"$here/make-tree.sh" --folders 300 --files 108 "$tree" "$manifest"
"$here/make-tree.sh" --folders 300 --files 108 --repeat 10 --manifest-only "$tree" "$work/tree-x10.xml"
"$here/make-tree.sh" --folders 300 --files 108 --repeat 100 --manifest-only "$tree" "$work/tree-x100.xml"
mtree -c -k type -p "$tree" >"$spec"

names=(tessarin-check floor mtree)
commands=(
    "'$check' '$tree' '$manifest'"
    "'$floor' '$tree' '$manifest'"
    "mtree -f '$spec' -p '$tree' -k type"
)

# --- every command must pass its check before it is timed ---------------------
say "checking that all three pass on the tree"
rows=$("$check" "$tree" "$manifest" | grep -c -E '^(OK|ERROR)'$'\t') || true
errors=$("$check" "$tree" "$manifest" | grep -c '^ERROR' || true)
[ "$rows" -eq 32700 ] && [ "$errors" -eq 0 ] || { echo "tessarin-check: $rows rows, $errors errors; expected 32700 and 0" >&2; exit 1; }
[ "$("$floor" "$tree" "$manifest" | tail -1)" = "32700 checks, 0 errors" ] || { echo "floor: unexpected result" >&2; exit 1; }
mtree -f "$spec" -p "$tree" -k type >/dev/null || { echo "mtree: the tree does not match its spec" >&2; exit 1; }
# --- time ---------------------------------------------------------------------
say "timing ($warmup warm-up runs, $runs runs each)"
hyperfineArgs=(-N --warmup "$warmup" --runs "$runs" --export-json "$out/times.json" --export-markdown "$out/times.md")
for i in "${!names[@]}"; do
    hyperfineArgs+=(-n "${names[$i]}" "${commands[$i]}")
done
hyperfine "${hyperfineArgs[@]}"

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
peak[mtree]=$(peakKiB mtree -f "$spec" -p "$tree" -k type)
# One run each of the long manifests (a hundred times as long takes seconds),
# counting its rows while the peak is taken.
for k in 10 100; do
    got=$(/usr/bin/time -f '%M' -o "$work/peak" "$check" "$tree" "$work/tree-x$k.xml" | grep -c '^OK'$'\t' || true)
    want=$((32700 * k))
    [ "$got" -eq "$want" ] || { echo "tessarin-check: $got rows on the x$k manifest, expected $want" >&2; exit 1; }
    peak[x$k]=$(tail -1 "$work/peak")
done
manifestBytes() { stat -c %s "$1"; }

# --- report -------------------------------------------------------------------
median() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median * 1000' "$out/times.json"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
fmt() { awk -v v="$1" 'BEGIN { printf "%.1f", v }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { if awk -v c="$1" 'BEGIN { exit !(c) }'; then echo met; else echo MISSED; fi; }

tCheck=$(median tessarin-check)
tFloor=$(median floor)
tMtree=$(median mtree)
fs=$(df --output=fstype "$work" | tail -1 | tr -d ' ')
cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
sizeKiB() { awk -v b="$(manifestBytes "$1")" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }

{
    echo "Machine: $(nproc) cores ($cpu), $(free -g | awk '/^Mem:/ { print $2 }') GiB, Linux $(uname -r), tree on $fs; warm cache."
    echo "Tree: 300 folders of 108 empty files, manifest of 33,001 lines (32,700 checks); $runs runs after $warmup warm-up runs."
    echo
    echo "| Command | Median | vs floor | Peak memory |"
    echo "|---|---:|---:|---:|"
    echo "| \`tessarin-check ROOT MANIFEST\` | $(fmt "$tCheck") ms | $(ratio "$tCheck" "$tFloor")x | $(mib "${peak[tessarin-check]}") MiB |"
    echo "| floor (\`bench/floor.c\`) | $(fmt "$tFloor") ms | 1.00x | $(mib "${peak[floor]}") MiB |"
    echo "| \`mtree -f SPEC -p ROOT -k type\` | $(fmt "$tMtree") ms | $(ratio "$tMtree" "$tFloor")x | $(mib "${peak[mtree]}") MiB |"
    echo
    echo "Peak memory of tessarin-check as the manifest grows (same tree, whole tree listed k times):"
    echo
    echo "| Manifest | Checks | Size | Peak memory |"
    echo "|---|---:|---:|---:|"
    echo "| x1 | 32,700 | $(sizeKiB "$manifest") | $(mib "${peak[tessarin-check]}") MiB |"
    echo "| x10 | 327,000 | $(sizeKiB "$work/tree-x10.xml") | $(mib "${peak[x10]}") MiB |"
    echo "| x100 | 3,270,000 | $(sizeKiB "$work/tree-x100.xml") | $(mib "${peak[x100]}") MiB |"
    echo
    echo "Targets:"
    echo "- within 1.3x of the floor: $(ratio "$tCheck" "$tFloor")x, $(verdict "$tCheck <= 1.3 * $tFloor")"
    echo "- no slower than mtree: $(fmt "$tCheck") ms against $(fmt "$tMtree") ms, $(verdict "$tCheck <= $tMtree")"
    echo "- peak memory under 20 MB: $(mib "${peak[tessarin-check]}") MiB, $(verdict "${peak[tessarin-check]} * 1024 < 20000000")"
    # Growth beyond a page table's worth of noise over 100 times the lines would be per-line memory.
    echo "- peak memory not growing with the manifest: x1 $(mib "${peak[tessarin-check]}"), x100 $(mib "${peak[x100]}") MiB, $(verdict "${peak[x100]} - ${peak[tessarin-check]} < 256")"
} | tee "$out/summary.md"
echo >&2
echo "figures in $out (summary.md, times.json, times.md)" >&2
