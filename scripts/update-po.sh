#!/bin/sh
# Makes po/tessarin.pot from the texts the code marks, and merges it into
# po/zh_CN.po: new texts come in untranslated, changed ones fuzzy, gone ones
# obsolete, and tests/po/check-po.sh fails until each is translated and the
# fuzzy and obsolete entries are resolved.
#   scripts/update-po.sh           update both files
#   scripts/update-po.sh --pot F   write the template to F only (the test's use)
set -eu
cd "$(dirname "$0")/.."
pot=po/tessarin.pot
[ "${1:-}" = "--pot" ] && pot=$2

# Line numbers are left out so that moving code does not make the
# template stale; the files are named.
git ls-files -- 'base/*.cpp' 'base/*.h' 'engine/*.cpp' 'engine/*.h' 'cli/*.cpp' 'cli/*.h' \
    'ui/*.cpp' 'ui/*.h' 'app/*.cpp' 'app/*.h' 'platform/*.cpp' 'platform/*.h' |
    LC_ALL=C sort |
    xgettext --files-from=- --output="$pot" --language=C++ --from-code=UTF-8 \
        -k --keyword=Translate --keyword=TranslatePlural:1,2 --keyword=TextToTranslate \
        --add-comments=TRANSLATORS: --add-location=file --sort-output --no-wrap \
        --package-name=Tessarin --msgid-bugs-address=maintainers@users.noreply.c-seed-0980517e.example --copyright-holder="Tessarin maintainers"
# The creation date is the one line that changes with no change of a text.
sed -i -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' "$pot"

[ "$pot" = po/tessarin.pot ] || exit 0
msgmerge --quiet --update --backup=none --previous --no-wrap --sort-output po/zh_CN.po po/tessarin.pot
