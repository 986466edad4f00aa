#!/bin/sh
# The catalogue is whole and current: the template made from the sources is
# the committed one, every text has a translation in po/zh_CN.po, none is
# fuzzy or obsolete, each keeps its message's {N} places, and msgfmt --check
# passes. scripts/update-po.sh mends the first; the others are translating.
set -eu
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "check-po: $*" >&2; status=1; }

scripts/update-po.sh --pot "$work/fresh.pot"
diff -u po/tessarin.pot "$work/fresh.pot" >"$work/pot.diff" ||
    { cat "$work/pot.diff" >&2; fail "po/tessarin.pot is stale: run scripts/update-po.sh"; }

msgfmt --check --output-file=/dev/null po/zh_CN.po || fail "msgfmt --check po/zh_CN.po failed"
for kind in untranslated only-fuzzy only-obsolete; do
    msgattrib --"$kind" --no-wrap po/zh_CN.po -o "$work/$kind.po"
    if grep -q '^msgid "[^"]' "$work/$kind.po" 2>/dev/null; then
        cat "$work/$kind.po" >&2
        fail "po/zh_CN.po has ${kind#only-} entries"
    fi
done
# The same texts in both: the .po holds each of the template's, and no other.
msgcmp po/zh_CN.po po/tessarin.pot || fail "po/zh_CN.po lacks texts of po/tessarin.pot: run scripts/update-po.sh"
msgcmp --use-untranslated po/tessarin.pot po/zh_CN.po || fail "po/zh_CN.po holds texts the code no longer has"

# Each translation fills the same places as its English text.
msgexec -i po/zh_CN.po sh -c '
    [ -z "$MSGEXEC_MSGID" ] && exit 0
    en=$(printf "%s" "$MSGEXEC_MSGID" | grep -o "{[1-9]}" | sort -u | tr -d "\n")
    zh=$(cat | grep -o "{[1-9]}" | sort -u | tr -d "\n")
    [ "$en" = "$zh" ] || { echo "places differ: $MSGEXEC_MSGID" >&2; exit 1; }' ||
    fail "a translation fills other {N} places than its English text"
exit $status
