#!/usr/bin/env bash
# Lints man pages as mandoc and as lintian's groff run see them; any warning
# fails (mandoc's style notes do not: some name pages this system lacks).
set -uo pipefail
failures=0
for page in "$@"; do
    if ! mandoc -T lint -W warning "$page"; then
        ((failures++))
    fi
    groff_said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    if [[ -n $groff_said ]]; then
        echo "$page: groff: $groff_said"
        ((failures++))
    fi
done
((failures == 0)) && echo "clean: $*"
exit $((failures > 0))
