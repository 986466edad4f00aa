#!/usr/bin/env bash
# The version a release states in its Debian changelog and its AppStream
# metainfo must be the project's, which --version prints.
set -uo pipefail
version=$1 changelog=$2 metainfo=$3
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
((failures == 0)) && echo "changelog and metainfo at $version"
exit $((failures > 0))
