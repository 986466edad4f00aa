#!/usr/bin/env bash
# The version a release states in its Debian changelog, its AppStream
# metainfo and its man pages' footers must be the project's, which --version
# prints.
# Usage: versions-test.sh VERSION CHANGELOG METAINFO [MAN_PAGE...]
set -uo pipefail
version=$1 changelog=$2 metainfo=$3
shift 3
failures=0
in_changelog=$(dpkg-parsechangelog -l "$changelog" -S Version) || exit 1
if [[ $in_changelog != "$version" ]]; then
    echo "FAIL: $changelog: newest entry is $in_changelog, the project is $version"
    ((failures++))
fi
in_metainfo=$(grep -o -m1 '<release [^>]*version="[^"]*"' "$metainfo" | sed 's/.*version="\([^"]*\)"/\1/')
if [[ $in_metainfo != "$version" ]]; then
    echo "FAIL: $metainfo: newest release is '$in_metainfo', the project is $version"
    ((failures++))
fi
for page in "$@"; do
    in_page=$(sed -n 's/^\.Os Tessarin *//p' "$page")
    if [[ $in_page != "$version" ]]; then
        echo "FAIL: $page: the footer (.Os) says Tessarin '$in_page', the project is $version"
        ((failures++))
    fi
done
((failures == 0)) && echo "changelog, metainfo and man pages at $version"
exit $((failures > 0))
