#!/usr/bin/env bash
# Drives tessarin-check's bash completion as readline would, over a real
# folder tree, and compares what it offers.
set -uo pipefail
completion=$(realpath "$1") || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/bin" "$work/rest"
touch "$work/Test.xml" "$work/root/bin/demo.exe"
cd "$work" || exit 1
# shellcheck source=/dev/null
source "$completion" || exit 1

failures=0
# expect WANTED WORD... : the words of the line, the last one being completed
# (readline splits "--format=js" into "--format" "=" "js").
expect()
{
    local wanted=$1
    shift
    COMP_WORDS=(tessarin-check "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tessarin_check
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: tessarin-check $*| offered [$got], wanted [$wanted]"
        ((failures++))
    fi
}

expect '-- --confine --content --count-root --exclude --format --generate --help --list --no-content --no-follow --output --strict --version' '--'
expect '--format' '--f'
expect 'json jsonl junit text' '--format' ''
expect 'json jsonl' '--format' 'js'
expect 'json jsonl junit text' '--format' '='
expect 'jsonl' '--format' '=' 'jsonl'
expect 'rest root' ''
expect 'root' '--format' 'json' 'ro'
expect 'root' '--format' '=' 'json' 'ro'
expect 'Test.xml' 'root' 'T'
expect 'Test.xml' '--list' 'root' 'T'
expect 'Test.xml' '--format' 'junit' 'root' 'T'
expect 'rest root' '--generate' ''
expect '' '--generate' 'root' ''
expect 'Test.xml' '--generate' 'root' '--output' 'T'
expect 'Test.xml' '--generate' '-o' 'T'
expect 'rest root' '--generate' '-o' 'out.xml' ''
expect '' '--generate' '--output' 'out.xml' 'root' ''
expect '--exclude' '--generate' '--ex'
expect '' '--generate' '--exclude' ''
expect 'rest root' '--generate' '--exclude' '*.log' '--no-follow' ''
expect '' '--generate' '--exclude=build' '--count-root' 'root' ''
expect '--confine --content --count-root' '--generate' '--co'
expect '' '--generate' '--content' 'root' ''
expect '' 'root' 'Test.xml' ''
expect '' '--version' ''
expect '' '--help' '-'
# After "--" an operand that begins with "-" is still an operand.
expect 'Test.xml' '--' '-odd' 'T'

((failures == 0)) && echo "all completions as expected"
exit $((failures > 0))
