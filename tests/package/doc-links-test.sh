#!/usr/bin/env bash
# Every relative link of the Markdown documentation must lead somewhere: the
# file must exist and, for a link to a heading (FILE.md#anchor or #anchor),
# the heading must be there, by the anchor GitHub gives it. Links in code
# (indented blocks, fences) and to other sites are not followed.
# Usage: doc-links-test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
export LC_ALL=C.UTF-8

# The anchors of a Markdown file, one a line: each heading lower-cased, its
# punctuation dropped and its blanks made dashes.
anchors() {
    sed -n 's/^#\{1,6\} \{1,\}//p' "$1" |
        sed 's/[][`*_.,:;!?()'"'"'"\/&+<>|=~@$%^{}]//g; s/ /-/g' | tr '[:upper:]' '[:lower:]'
}

# The link targets of a file's prose, one a line as "LINE TARGET".
targets() {
    awk '/^```/ { fence = !fence; next }
         fence || /^    / { next }
         { line = $0
           while (match(line, /\]\([^) ]+\)/)) {
               print NR, substr(line, RSTART + 2, RLENGTH - 3)
               line = substr(line, RSTART + RLENGTH)
           } }' "$1"
}

failures=0 links=0
for doc in README.md CONTRIBUTING.md docs/*.md examples/*/README.md; do
    [[ -f $doc ]] || continue
    dir=$(dirname "$doc")
    while read -r line target; do
        case $target in http://* | https://* | mailto:*) continue ;; esac
        ((links++))
        path=${target%%#*} anchor=
        [[ $target == *#* ]] && anchor=${target#*#}
        file=$doc
        [[ -n $path ]] && file=$dir/$path
        if [[ ! -e $file ]]; then
            echo "FAIL: $doc:$line: $target: no such file ($file)"
            ((failures++))
        elif [[ -n $anchor && $file == *.md ]] && ! anchors "$file" | grep -qxF -- "$anchor"; then
            echo "FAIL: $doc:$line: $target: $file has no heading with the anchor #$anchor"
            ((failures++))
        fi
    done < <(targets "$doc")
done
((links > 0)) || { echo "FAIL: no links found: is $1 the source folder?"; exit 1; }
((failures == 0)) && echo "all $links relative links resolve"
exit $((failures > 0))
