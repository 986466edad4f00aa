#!/usr/bin/env bash
# The man page keeps up with the program: every option, output format and exit
# status that PROGRAM --help names must be documented in its section of PAGE.
set -uo pipefail
program=$1
page=$2

help=$("$program" --help) || { echo "FAIL: $program --help failed"; exit 1; }
rendered=$(MANWIDTH=200 mandoc -T ascii "$page" | col -bx) || { echo "FAIL: mandoc cannot render $page"; exit 1; }

# The text of one section: from its heading to the next heading.
section()
{
    awk -v name="$1" '/^[A-Z][A-Z ]*$/ { inside = ($0 == name); next } inside' <<<"$rendered"
}

failures=0
missing()
{
    echo "FAIL: $page: $1"
    ((failures++))
}

# Options stand at the start of the help's indented lines or in its usage
# brackets, not in its prose (which quotes `find . -type f`).
options=$(grep -oE -- '(^ +|[[|] ?)--?[a-z][a-z-]*' <<<"$help" | grep -oE -- '--?[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || missing "no options found in $program --help"
option_text=$(section OPTIONS)
for option in $options; do
    grep -qE -- "(^|[ ,])$option([ ,=]|$)" <<<"$option_text" || missing "OPTIONS does not document $option"
done

formats=$(sed -n 's/^ *--format FORMAT *//p' <<<"$help" | grep -oE '\b[a-z]+\b' | grep -vE '^(the|default|or)$')
format_text=$(section 'OUTPUT FORMATS')
for format in $formats; do
    grep -qE "^ {5}$format( |$)" <<<"$format_text" || missing "OUTPUT FORMATS does not document $format"
done

statuses=$(sed -n '/^Exit status:/,/^[^ (]*[^.]$/p' <<<"$help" | grep -oE '\b[0-9]+\b' | sort -u)
status_text=$(section 'EXIT STATUS')
for status in $statuses; do
    grep -qE "^ {5}$status( |$)" <<<"$status_text" || missing "EXIT STATUS does not document $status"
done

((failures == 0)) && echo "$page documents: $(echo $options) / formats: $(echo $formats) / statuses: $(echo $statuses)"
exit $((failures > 0))
