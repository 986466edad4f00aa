#!/usr/bin/env bash
# Times content checks, interleaved in one run, warm and cold: tessarin-check
# on a manifest with digest lines; the hash floor (bench/content-floor.c:
# libcrypto SHA-256 on one thread per core, largest file first); the read
# floor (the same, reading to nowhere); `sha256sum -c`; `hashdeep -a -j N`
# (audit against a list it made once). Over a tree of 20,000 files of random
# bytes in 300 folders, 4.03 GiB (bench/content-tree.c), and the same tree
# without its six large files; then, under Wine, tessarin-check.exe against
# the CNG floor (the same source built with mingw-w64), net of Wine's start-up.
#
#   bench/content-benchmark.sh [--scale F] [--rounds N] [--runs N] [--no-cold] [--no-windows]
#                              [--out DIR] [--tree DIR] [--check CHECK] [--check-exe EXE]
#     --scale F    a smaller tree for a quick try: F (0 < F <= 1) of the files and bytes
#     --rounds N   rounds, the commands' order turned by one each round (default 3)
#     --runs N     timed runs per command in each round (default 3)
#     --no-cold    warm runs only
#     --no-windows leave out the Windows part
#     --out DIR    where the figures go (default build/release/bench/content)
#     --tree DIR   make the trees and their lists in DIR and keep them; trees already
#                  there are used as they are (otherwise a temporary folder, removed)
#     --check C    time this tessarin-check instead of building one (another build, a merge)
#     --check-exe E  likewise tessarin-check.exe under Wine
#
# Cold: before every run the tree's pages are evicted (vmtouch -e), not the
# whole machine's cache dropped; the residency vmtouch reports after each
# eviction is kept as proof. The digest manifest, the sha256sum list and the
# hashdeep list are made by coreutils and hashdeep, not by Tessarin.
# Ratios pair the commands within each round and take the median over rounds.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
scale=1
rounds=3
runs=3
cold=1
windows=1
out=$source/build/release/bench/content
treeDir=
check=
checkExe=

# --- helpers a shared bench file can take over ---------------------------------
usage()
{
    sed -n '11,22p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}
say() { printf '\n== %s\n' "$*" >&2; }
die() { echo "content-benchmark.sh: $*" >&2; exit 1; }
needTools()
{
    for tool in "$@"; do
        command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh installs it)"
    done
}
# median over all runs of one command, pooled from hyperfine JSON files
pooledMedian()
{
    local name=$1
    shift
    jq -s --arg n "$name" '[.[].results[] | select(.command == $n) | .times[]] | sort
        | if length == 0 then null elif length % 2 == 1 then .[length / 2 | floor]
          else (.[length / 2 - 1] + .[length / 2]) / 2 end' "$@"
}
# median over rounds of A's median / B's median within the round (minus C's in both, when given)
pairedRatio()
{
    local a=$1 b=$2 c=$3
    shift 3
    jq -s --arg a "$a" --arg b "$b" --arg c "$c" '
        map(.results | map({key: .command, value: .median}) | from_entries)
        | map(select(.[$a] != null and .[$b] != null)
              | if $c == "" then .[$a] / .[$b] else (.[$a] - .[$c]) / (.[$b] - .[$c]) end)
        | sort | if length == 0 then null elif length % 2 == 1 then .[length / 2 | floor]
          else (.[length / 2 - 1] + .[length / 2]) / 2 end' "$@"
}
seconds() { awk -v t="$1" 'BEGIN { if (t == "null" || t == "") print "-"; else printf "%.3f s", t }'; }
times() { awk -v r="$1" 'BEGIN { if (r == "null" || r == "") print "-"; else printf "%.2fx", r }'; }
peakMb()
{
    /usr/bin/time -f '%M' -o "$out/peak" "$@" >/dev/null 2>&1 || true
    tail -1 "$out/peak" | awk '{ printf "%.1f MB", $1 / 1024 }'
}
# hyperfine rounds: NAMES and COMMANDS arrays set by the caller; the order turned each round
timeRounds()
{
    local tag=$1 round=$2
    shift 2
    local count=${#names[@]} args=(-N --style basic --runs "$runs" --export-json "$out/$tag-$round.json" "$@")
    for ((j = 0; j < count; j++)); do
        local i=$(((j + round - 1) % count))
        args+=(-n "${names[$i]}" "${commands[$i]}")
    done
    hyperfine "${args[@]}" >"$out/$tag-$round.log"
}
# ------------------------------------------------------------------------------

while [ $# -gt 0 ]; do
    case $1 in
    --scale) scale=${2-}; shift 2 ;;
    --rounds) rounds=${2-}; shift 2 ;;
    --runs) runs=${2-}; shift 2 ;;
    --no-cold) cold=0; shift ;;
    --no-windows) windows=0; shift ;;
    --out) out=${2-}; shift 2 ;;
    --tree) treeDir=${2-}; shift 2 ;;
    --check) check=${2-}; shift 2 ;;
    --check-exe) checkExe=${2-}; shift 2 ;;
    *) usage ;;
    esac
done
[[ $rounds =~ ^[1-9][0-9]*$ && $runs =~ ^[1-9][0-9]*$ && -n $out ]] || usage
awk -v f="$scale" 'BEGIN { exit !(f > 0 && f <= 1) }' || die "--scale needs a number above 0 and at most 1, got '$scale'"
[[ $out == /* ]] || out=$PWD/$out
needTools hyperfine jq vmtouch hashdeep sha256sum gcc /usr/bin/time
[ -f /usr/include/openssl/evp.h ] || die "libcrypto's headers are missing (libssl-dev; scripts/install-deps.sh installs it)"
[ "$windows" -eq 0 ] || needTools wine wineserver winepath x86_64-w64-mingw32-gcc-posix
cores=$(nproc)

# --- build ---------------------------------------------------------------------
for given in "$check" "$checkExe"; do
    [ -z "$given" ] || [ -x "$given" ] || die "$given is not a program"
done
[ -z "$check" ] || check=$(realpath "$check")
[ -z "$checkExe" ] || checkExe=$(realpath "$checkExe")
cd "$source"
if [ -z "$check" ]; then
    say "building tessarin-check (release)"
    cmake --preset release >/dev/null
    cmake --build --preset release --target tessarin-check -j 3 >/dev/null
    check=$source/build/release/cli/tessarin-check
fi
say "building the tree maker and the floors"
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.json "$out"/*.log
cflags=(-O2 -std=c11 -Wall -Wextra -Wpedantic)
gcc "${cflags[@]}" -o "$out/content-tree" "$here/content-tree.c" -lm
gcc "${cflags[@]}" -pthread -o "$out/content-floor" "$here/content-floor.c" -lcrypto
# The checker checks contents once it knows --no-content; before that its row is left empty.
if "$check" --help 2>&1 | grep -q -- '--no-content'; then content=1; else content=0; fi

# --- the trees -----------------------------------------------------------------
if [ -n "$treeDir" ]; then
    mkdir -p "$treeDir"
    work=$(cd "$treeDir" && pwd)
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-contentbench.XXXXXX")
fi
cleanup()
{
    if [ "$windows" -eq 1 ] && [ -n "${WINEPREFIX-}" ]; then
        wineserver -k </dev/null >/dev/null 2>&1 || true
        wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
    [ -n "$treeDir" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
full=$work/tree
small=$work/tree-no-large
if [ ! -d "$full" ]; then
    # The tree, its lists (about a tenth more) and room to spare.
    need=$(awk -v f="$scale" 'BEGIN { printf "%.0f", f * 4.03 * 1.15 * 1024 * 1024 * 1024 }')
    free=$(df --output=avail -B1 "$work" | tail -1)
    if [ "$free" -lt "$need" ]; then
        die "the tree needs $((need >> 20)) MiB in $work and $((free >> 20)) MiB are free; set TMPDIR to a roomier disk, or try --scale 0.1"
    fi
    say "writing the tree (scale $scale) in $full"
    "$out/content-tree" --scale "$scale" "$full" >"$work/large.txt"
    rm -rf "$small"
    # Written back, or eviction would leave the dirty pages resident.
    sync -f "$full"
fi
if [ ! -d "$small" ]; then
    # The same files (hard links: the same pages), the six large ones left out.
    cp -al "$full" "$small"
    awk '{ print $2 }' "$work/large.txt" | (cd "$small" && xargs rm --)
fi

# sha256sum's list, the digest manifest (from sha256sum's and find's output) and
# hashdeep's list, for one tree.
makeLists()
{
    local tree=$1 base=$2
    [ -f "$base.xml" ] && [ -f "$base.sums" ] && [ -f "$base.hashdeep" ] && return
    say "digests of $tree (sha256sum, find, hashdeep)"
    (cd "$tree" && find . -type f -printf '%P\n' | sort | xargs -d '\n' -P "$cores" -n 200 sha256sum) |
        awk -v t="$tree" '{ print $1 "  " t "/" $2 }' | sort -k 2 >"$base.sums.new"
    (cd "$tree" && find . -type f -printf '%P\t%s\n') | sort >"$base.sizes"
    # One folder level: folder lines with counts, file lines, and after each its
    # size and digest; CR LF as the format has it.
    awk -v t="$tree/" '
        BEGIN { n = 0 }
        FILENAME == ARGV[1] { digest[substr($0, 67 + length(t))] = $1; next }
        {
            split($0, f, "\t"); split(f[1], p, "/")
            folder[n] = p[1]; name[n] = p[2]; size[n] = f[2]; key[n] = f[1]; count[p[1]]++; n++
        }
        END {
            printf "<?xml version='\''1.0'\''?>\r\n"
            for (i = 0; i < n; i++) {
                if (i == 0 || folder[i] != folder[i - 1]) {
                    if (i > 0) printf "</folerName>\r\n"
                    printf "<FolerName name='\''%s'\'' count='\''%d'\''>\r\n", folder[i], count[folder[i]]
                }
                printf "<fileName>%s</fileName>\r\n", name[i]
                printf "<?tessarin size='\''%s'\'' sha256='\''%s'\''?>\r\n", size[i], digest[key[i]]
            }
            if (n > 0) printf "</folerName>\r\n"
        }' "$base.sums.new" "$base.sizes" >"$base.xml"
    grep -q "sha256=''" "$base.xml" && die "a file of $tree has no digest in $base.sums.new"
    hashdeep -c sha256 -j "$cores" -r "$tree" >"$base.hashdeep"
    mv "$base.sums.new" "$base.sums"
}
makeLists "$full" "$work/tree"
makeLists "$small" "$work/tree-no-large"
files=$(grep -c '^<fileName>' "$work/tree.xml")
bytes=$(awk -F '\t' '{ s += $2 } END { print s }' "$work/tree.sizes")
smallFiles=$(grep -c '^<fileName>' "$work/tree-no-large.xml")
smallBytes=$(awk -F '\t' '{ s += $2 } END { print s }' "$work/tree-no-large.sizes")

# --- every command must pass before it is timed, and the floor must fail on damage
say "checking that every command passes on both trees"
for base in tree tree-no-large; do
    tree=$work/$base
    "$out/content-floor" "$tree" "$work/$base.xml" >&2 || die "the hash floor fails on $tree"
    "$out/content-floor" --read "$tree" "$work/$base.xml" >&2 || die "the read floor fails on $tree"
    sha256sum -c --quiet "$work/$base.sums" || die "sha256sum -c fails on $tree"
    hashdeep -a -j "$cores" -c sha256 -k "$work/$base.hashdeep" -r "$tree" >/dev/null || die "hashdeep -a fails on $tree"
    if [ "$content" -eq 1 ]; then
        "$check" "$tree" "$work/$base.xml" >"$work/rows" || die "tessarin-check fails on $tree (rows in $work/rows)"
        ! grep -q '^ERROR' "$work/rows" || die "tessarin-check reports errors on $tree"
    fi
done
# One digest changed: the floor (and the checker) must see it.
awk '!done && match($0, /sha256='\''./) {
        at = RSTART + RLENGTH - 1; c = substr($0, at, 1)
        $0 = substr($0, 1, at - 1) (c == "0" ? "1" : "0") substr($0, at + 1); done = 1
    } 1' "$work/tree-no-large.xml" >"$work/damaged.xml"
if "$out/content-floor" "$small" "$work/damaged.xml" >/dev/null 2>&1; then die "the hash floor misses a changed digest"; fi
if [ "$content" -eq 1 ] && "$check" "$small" "$work/damaged.xml" >/dev/null 2>&1; then
    die "tessarin-check misses a changed digest"
fi

# --- time (Linux) --------------------------------------------------------------
cat >"$out/evict.sh" <<EOF
vmtouch -q -e '$full' '$small'
vmtouch '$full' '$small' | sed -n 's/^ *Resident Pages: *//p' >>'$out/residency.log'
EOF
: >"$out/residency.log"
linuxCommands()
{
    local base=$1 tree=$work/$1
    names=(hash-floor read-floor)
    commands=("'$out/content-floor' '$tree' '$work/$base.xml'" "'$out/content-floor' --read '$tree' '$work/$base.xml'")
    if [ "$content" -eq 1 ]; then
        names+=(tessarin)
        commands+=("'$check' '$tree' '$work/$base.xml'")
    fi
    if [ "$base" = tree ]; then
        names+=(sha256sum hashdeep)
        commands+=("sha256sum -c --quiet '$work/$base.sums'"
            "hashdeep -a -j $cores -c sha256 -k '$work/$base.hashdeep' -r '$tree'")
    fi
}
loadBefore=$(cut -d ' ' -f 1-3 /proc/loadavg)
for ((r = 1; r <= rounds; r++)); do
    for base in tree tree-no-large; do
        linuxCommands "$base"
        say "round $r of $rounds, $base, warm"
        vmtouch -q -t "$work/$base"
        vmtouch "$work/$base" | sed -n 's/^ *Resident Pages: */warm: /p' >&2
        timeRounds "warm-$base" "$r" --warmup 1
        if [ "$cold" -eq 1 ]; then
            say "round $r of $rounds, $base, cold"
            timeRounds "cold-$base" "$r" --prepare "bash '$out/evict.sh'"
        fi
    done
done
loadAfter=$(cut -d ' ' -f 1-3 /proc/loadavg)

say "peak memory, warm"
vmtouch -q -t "$full"
declare -A peak
peak[hash-floor]=$(peakMb "$out/content-floor" "$full" "$work/tree.xml")
peak[read-floor]=$(peakMb "$out/content-floor" --read "$full" "$work/tree.xml")
peak[sha256sum]=$(peakMb sha256sum -c --quiet "$work/tree.sums")
peak[hashdeep]=$(peakMb hashdeep -a -j "$cores" -c sha256 -k "$work/tree.hashdeep" -r "$full")
[ "$content" -eq 0 ] || peak[tessarin]=$(peakMb "$check" "$full" "$work/tree.xml")

# --- time (Windows, under Wine) ------------------------------------------------
if [ "$windows" -eq 1 ]; then
    build=$source/build/windows-release
    if [ -z "$checkExe" ]; then
        say "building tessarin-check.exe (release cross build)"
        cmake -G Ninja -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
            -DTESSARIN_BUILD_GUI=OFF -DTESSARIN_BUILD_TESTS=OFF >/dev/null
        cmake --build "$build" --target tessarin-check -j 3 >/dev/null
        checkExe=$build/cli/tessarin-check.exe
    fi
    say "building the CNG floor and the empty program"
    mkdir -p "$build"
    x86_64-w64-mingw32-gcc-posix "${cflags[@]}" -static -o "$out/content-floor.exe" "$here/content-floor.c" -lbcrypt
    x86_64-w64-mingw32-gcc-posix "${cflags[@]}" -static -o "$out/wine-start.exe" "$here/wine-start.c"
    # The build's own prefix, never ~/.wine; code page 936 as the tool's users have.
    unset LC_ALL LC_CTYPE
    export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wine wineboot </dev/null >/dev/null 2>&1
    winTree=$(winepath -w "$full" 2>/dev/null | tr -d '\r')
    winManifest=$(winepath -w "$work/tree.xml" 2>/dev/null | tr -d '\r')
    wine "$out/content-floor.exe" "$winTree" "$winManifest" >&2 || die "the CNG floor fails on $full"
    if wine "$checkExe" --help 2>&1 | grep -q -- '--no-content'; then winContent=1; else winContent=0; fi
    names=(cng-floor wine-start)
    # Quoted: hyperfine splits the words itself, and a backslash would escape.
    commands=("wine '$out/content-floor.exe' '$winTree' '$winManifest'" "wine '$out/wine-start.exe'")
    if [ "$winContent" -eq 1 ]; then
        wine "$checkExe" "$winTree" "$winManifest" >"$work/rows" || die "tessarin-check.exe fails on $full"
        names+=(tessarin-exe)
        commands+=("wine '$checkExe' '$winTree' '$winManifest'")
    fi
    vmtouch -q -t "$full"
    for ((r = 1; r <= rounds; r++)); do
        say "round $r of $rounds, Windows under Wine, warm"
        timeRounds windows "$r" --warmup 1
    done
fi

# --- report --------------------------------------------------------------------
med() { seconds "$(pooledMedian "$1" "$out"/"$2"-*.json)"; }
ratio() { times "$(pairedRatio "$1" "$2" "${4-}" "$out"/"$3"-*.json)"; }
verdict() { awk -v r="$1" -v m="$2" 'BEGIN { if (r == "null" || r == "") print "-"; else if (r <= m) print "met"; else print "MISSED" }'; }
# the row, or in its first cell why it is empty (the other cells kept empty)
tessarinRow()
{
    if [ "$content" -eq 1 ]; then echo "$1"; else echo "$1" | sed 's/[^|]*|/ |/g; s/^ | |/| tessarin: not built with content checks |/'; fi
}
residency=$(sort -u "$out/residency.log" | tr '\n' ';' | sed 's/;$//; s/;/; /g')
model=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
{
    echo "Machine: $cores cores ($model), Linux $(uname -r); load average before $loadBefore, after $loadAfter."
    printf 'Tree: %s files, %.2f GiB (without the six large files: %s files, %.2f GiB); %s rounds of %s runs.\n' \
        "$files" "$(awk -v b="$bytes" 'BEGIN { print b / 2^30 }')" "$smallFiles" "$(awk -v b="$smallBytes" 'BEGIN { print b / 2^30 }')" \
        "$rounds" "$runs"
    [ "$cold" -eq 0 ] || echo "Cold: the trees' pages resident after each eviction (vmtouch): $residency."
    echo
    echo "| Command (whole tree) | Warm | Cold | Peak memory |"
    echo "|---|---:|---:|---:|"
    tessarinRow "| \`tessarin-check ROOT MANIFEST\` | $(med tessarin warm-tree) | $(med tessarin cold-tree) | ${peak[tessarin]-} |"
    echo "| hash floor (\`content-floor\`) | $(med hash-floor warm-tree) | $(med hash-floor cold-tree) | ${peak[hash-floor]} |"
    echo "| read floor (\`content-floor --read\`) | $(med read-floor warm-tree) | $(med read-floor cold-tree) | ${peak[read-floor]} |"
    echo "| \`sha256sum -c\` | $(med sha256sum warm-tree) | $(med sha256sum cold-tree) | ${peak[sha256sum]} |"
    echo "| \`hashdeep -a -j $cores\` | $(med hashdeep warm-tree) | $(med hashdeep cold-tree) | ${peak[hashdeep]} |"
    echo
    echo "| Command (without the six large files) | Warm | Cold |"
    echo "|---|---:|---:|"
    tessarinRow "| \`tessarin-check ROOT MANIFEST\` | $(med tessarin warm-tree-no-large) | $(med tessarin cold-tree-no-large) |"
    echo "| hash floor | $(med hash-floor warm-tree-no-large) | $(med hash-floor cold-tree-no-large) |"
    echo "| read floor | $(med read-floor warm-tree-no-large) | $(med read-floor cold-tree-no-large) |"
    echo
    echo "Paired ratios (median over rounds):"
    echo
    echo "| Ratio | Measured | Target |"
    echo "|---|---:|---|"
    if [ "$content" -eq 1 ]; then
        w=$(pairedRatio tessarin hash-floor "" "$out"/warm-tree-*.json)
        echo "| warm: Tessarin / hash floor | $(times "$w") | at most 1.3x: $(verdict "$w" 1.3) |"
        echo "| warm: Tessarin / \`sha256sum -c\` | $(ratio tessarin sha256sum warm-tree) | |"
        echo "| warm: Tessarin / \`hashdeep -a\` | $(ratio tessarin hashdeep warm-tree) | |"
        if [ "$cold" -eq 1 ]; then
            c=$(pairedRatio tessarin read-floor "" "$out"/cold-tree-*.json)
            echo "| cold: Tessarin / read floor | $(times "$c") | at most 1.2x: $(verdict "$c" 1.2) |"
        fi
        s=$(pairedRatio tessarin hash-floor "" "$out"/warm-tree-no-large-*.json)
        echo "| without the large files, warm: Tessarin / hash floor | $(times "$s") | at most 1.3x: $(verdict "$s" 1.3) |"
        echo "| peak memory of Tessarin | ${peak[tessarin]} | under 32 MB: $(verdict "${peak[tessarin]% MB}" 31.999) |"
    else
        echo "| tessarin: not built with content checks | | |"
    fi
    echo "| warm: hash floor / \`sha256sum -c\` | $(ratio hash-floor sha256sum warm-tree) | |"
    echo "| warm: hash floor / \`hashdeep -a\` | $(ratio hash-floor hashdeep warm-tree) | |"
    [ "$cold" -eq 0 ] || echo "| cold: hash floor / read floor | $(ratio hash-floor read-floor cold-tree) | |"
    if [ "$windows" -eq 1 ]; then
        echo
        echo "Windows under Wine ($(wine --version), warm, whole tree):"
        echo
        echo "| Command under Wine | Median | Net of Wine's start-up |"
        echo "|---|---:|---:|"
        startUp=$(pooledMedian wine-start "$out"/windows-*.json)
        net() { seconds "$(jq -n --argjson a "$(pooledMedian "$1" "$out"/windows-*.json)" --argjson s "$startUp" '$a - $s')"; }
        if [ "$winContent" -eq 1 ]; then
            echo "| \`tessarin-check.exe ROOT MANIFEST\` | $(med tessarin-exe windows) | $(net tessarin-exe) |"
        else
            echo "| tessarin: not built with content checks | | |"
        fi
        echo "| CNG floor (\`content-floor.exe\`) | $(med cng-floor windows) | $(net cng-floor) |"
        echo "| Wine's start-up alone (\`wine-start.exe\`) | $(med wine-start windows) | |"
        if [ "$winContent" -eq 1 ]; then
            x=$(pairedRatio tessarin-exe cng-floor wine-start "$out"/windows-*.json)
            echo
            echo "tessarin-check.exe / CNG floor, net of start-up, paired: $(times "$x") (at most 1.3x: $(verdict "$x" 1.3))."
        fi
    fi
} | tee "$out/summary.md"
echo >&2
echo "figures in $out: summary.md, residency.log, {warm,cold}-TREE-ROUND.json/.log and windows-ROUND.json/.log (hyperfine's own)" >&2
