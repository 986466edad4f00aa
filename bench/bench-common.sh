# Sourced by the benchmark scripts, after they set here to their own folder:
# the checkout, the release build of the checker, a temporary work folder,
# timing in rounds with the order turned, medians, and a Wine session of a
# build's own prefix. Not a script of its own.
# The variables it reads and sets are the sourcing script's own.
# shellcheck shell=bash disable=SC2154,SC2034

source=$(cd "$here/.." && pwd)

# The lines usageLines ("FIRST,LAST") of the script's own header, as its usage.
usage()
{
    sed -n "${usageLines}p" "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

say() { printf '\n== %s\n' "$*" >&2; }

# The options of the scripts timed on one CPU (run-benchmark.sh and
# windows-benchmark.sh): timingOption takes one of --rounds, --runs, --warmup,
# --cpu, --out and --keep from "$@" into its variable and sets taken to the
# words it took, 0 for another option; timingOptionsChecked then checks them
# (usage on a bad one), makes out absolute and sets pin. The default CPU is
# the last this shell may run on ("0-14" or "0,2,5-7" gives the last number).
cpu=$(taskset -cp $$ | sed 's/.*[ ,-]//')
keep=0
timingOption()
{
    taken=2
    case $1 in
    --rounds) rounds=${2-} ;;
    --runs) runs=${2-} ;;
    --warmup) warmup=${2-} ;;
    --cpu) cpu=${2-} ;;
    --out) out=${2-} ;;
    --keep) keep=1 taken=1 ;;
    *) taken=0 ;;
    esac
}
timingOptionsChecked()
{
    [[ $rounds =~ ^[1-9][0-9]*$ && $runs =~ ^[1-9][0-9]*$ && $warmup =~ ^[0-9]+$ && -n $out ]] || usage
    [[ $cpu == none || $cpu =~ ^[0-9]+$ ]] || usage
    [[ $out == /* ]] || out=$PWD/$out
    pin=()
    [ "$cpu" = none ] || pin=(taskset -c "$cpu")
}

# How the runs set the checker's read-ahead: aheadEnv for env, aheadLabel for
# the tables; the checker's own choice of threads unless $ahead gives one.
aheadSetting()
{
    if [ -n "$ahead" ]; then
        aheadEnv="TESSARIN_LIST_AHEAD=$ahead"
        aheadLabel="$ahead threads"
    else
        aheadEnv="-u TESSARIN_LIST_AHEAD"
        aheadLabel="default threads"
    fi
}

# $before, an earlier tessarin-check to time beside this one, made absolute;
# the script (named NAME in the message) stops when there is none there.
earlierChecker()
{
    if [ -n "$before" ]; then
        [ -x "$before" ] || { echo "$1: no checker at $before" >&2; exit 2; }
        before=$(cd "$(dirname "$before")" && pwd)/$(basename "$before")
    fi
}

# Makes the folder out for the figures and names it absolutely.
makeOut()
{
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
}

# Builds tessarin-check with the release preset, from the checkout (where the
# script then stays), and names it in check.
buildChecker()
{
    cd "$source" || exit 1
    cmake --preset release >/dev/null
    cmake --build --preset release --target tessarin-check -j "$(($(nproc) < 8 ? $(nproc) : 8))" >/dev/null
    check=$source/build/release/cli/tessarin-check
}

# A fresh temporary folder in work, named after NAME, removed when the script
# ends (kept and named instead when KEEP is 1).
makeWork()
{
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    if [ "${2:-0}" -eq 1 ]; then
        trap 'echo "tree kept in $work" >&2' EXIT
    else
        trap 'rm -rf "$work"' EXIT
    fi
}

# jq's median of an array, for the scripts' own jq programs.
jqMedian='def median: sort | if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end;'

# Median of a JSON array of numbers on stdin.
median() { jq -s "$jqMedian .[0] | median"; }

# Times the commands in names/commands in $rounds rounds of $runs runs each,
# the order turned by one each round, with hyperfine's further options "$@":
# rounds give every command the same share of a shared machine's good and
# bad moments. Round R's figures go to $roundDir/round-R.json (default
# $work); with roundLog=1 hyperfine's report to round-R.log beside them,
# with roundMarkdown=1 its table to round-R.md; roundSay=1 says "round R of
# N" on stderr. Each run goes through the prefix in the array pin
# when one is set. Then perRound holds each round's medians by name, and
# ms NAME gives one command's median over all its runs, in ms.
timeRounds()
{
    local dir=${roundDir:-$work} r j i args log
    rm -f "$dir"/round-*.json
    for ((r = 1; r <= rounds; r++)); do
        args=(-N --runs "$runs" "$@" --export-json "$dir/round-$r.json")
        [ "${roundMarkdown:-0}" -eq 0 ] || args+=(--export-markdown "$dir/round-$r.md")
        for ((j = 0; j < ${#names[@]}; j++)); do
            i=$(((j + r - 1) % ${#names[@]}))
            args+=(-n "${names[$i]}" "${commands[$i]}")
        done
        log=/dev/null
        [ "${roundLog:-0}" -eq 0 ] || log=$dir/round-$r.log
        [ "${roundSay:-0}" -eq 0 ] || echo "round $r of $rounds" >&2
        ${pin[@]+"${pin[@]}"} hyperfine "${args[@]}" >"$log"
    done
    perRound=$(jq -s 'map(.results | map({key: .command, value: .median}) | from_entries)' "$dir"/round-*.json)
}
ms() { jq -s --arg c "$1" 'map(.results[] | select(.command == $c) | .times[]) | sort | .[length / 2 | floor] * 1000' "${roundDir:-$work}"/round-*.json; }

# Wine in the prefix PREFIX only, never ~/.wine, in code page 936 as the
# tool's users have it; stopWine ends that prefix's server and waits for it.
useWine()
{
    unset LC_ALL LC_CTYPE
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8
}
stopWine()
{
    # -k returns before the processes are gone; -w waits for them.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
}
