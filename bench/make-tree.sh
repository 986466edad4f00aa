#!/usr/bin/env bash
# Writes a benchmark tree of empty files and the manifest that describes it,
# in the format the manifest reader accepts (CR LF line ends).
#
#   make-tree.sh [options] ROOT MANIFEST
#     --folders N     top-level folders d001, d002, ... (default 300)
#     --files M       empty files f001.dat, f002.dat, ... in each (default 108)
#     --no-counts     folder lines carry no count: no count check, file checks only
#     --repeat K      list the whole tree K times in the manifest (default 1), to
#                     lengthen the manifest without growing the tree
#     --manifest-only write MANIFEST only; ROOT must already hold the tree
#
# Names are zero-padded to at least three digits, so they sort as listed.
# ROOT must not exist yet (unless --manifest-only).
set -euo pipefail

folders=300
files=108
counts=1
repeat=1
makeTree=1

usage()
{
    sed -n '5,12p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

positiveInt()
{
    [[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "make-tree.sh: $1 needs a positive whole number, got '$2'" >&2; exit 2; }
}

args=()
while [ $# -gt 0 ]; do
    case $1 in
    --folders) positiveInt "$1" "${2-}"; folders=$2; shift 2 ;;
    --files) positiveInt "$1" "${2-}"; files=$2; shift 2 ;;
    --repeat) positiveInt "$1" "${2-}"; repeat=$2; shift 2 ;;
    --no-counts) counts=0; shift ;;
    --manifest-only) makeTree=0; shift ;;
    -h | --help) usage ;;
    -*) echo "make-tree.sh: unknown option $1" >&2; usage ;;
    *) args+=("$1"); shift ;;
    esac
done
[ ${#args[@]} -eq 2 ] || usage
root=${args[0]}
manifest=${args[1]}
if [ "$files" -gt 32767 ] && [ "$counts" -eq 1 ]; then
    echo "make-tree.sh: a count above 32767 cannot be written; use --no-counts" >&2
    exit 2
fi

width()
{
    local w=${#1}
    [ "$w" -lt 3 ] && w=3
    echo "$w"
}
folderWidth=$(width "$folders")
fileWidth=$(width "$files")

if [ "$makeTree" -eq 1 ]; then
    if [ -e "$root" ]; then
        echo "make-tree.sh: $root already exists" >&2
        exit 2
    fi
    mkdir -p "$root"
    # One stream of names into xargs keeps the number of processes small even
    # for a hundred thousand files.
    (
        cd "$root"
        awk -v n="$folders" -v w="$folderWidth" 'BEGIN { for (d = 1; d <= n; d++) printf "d%0*d\n", w, d }' |
            xargs -d "\n" mkdir
        awk -v n="$folders" -v m="$files" -v dw="$folderWidth" -v fw="$fileWidth" \
            'BEGIN { for (d = 1; d <= n; d++) for (f = 1; f <= m; f++) printf "d%0*d/f%0*d.dat\n", dw, d, fw, f }' |
            xargs -d "\n" touch
    )
fi

awk -v n="$folders" -v m="$files" -v dw="$folderWidth" -v fw="$fileWidth" -v counts="$counts" -v k="$repeat" '
BEGIN {
    printf "<?xml version='\''1.0'\''?>\r\n"
    for (r = 1; r <= k; r++) {
        for (d = 1; d <= n; d++) {
            if (counts)
                printf "<FolerName name='\''d%0*d'\'' count='\''%d'\''>\r\n", dw, d, m
            else # double quotes: a single-quoted name would be read as the count
                printf "<FolerName name=\"d%0*d\">\r\n", dw, d
            for (f = 1; f <= m; f++)
                printf "<fileName>f%0*d.dat</fileName>\r\n", fw, f
            printf "</folerName>\r\n"
        }
    }
}' >"$manifest"
