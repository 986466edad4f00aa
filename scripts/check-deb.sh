#!/usr/bin/env bash
# Builds the Debian package from the release preset and tries it as an
# administrator would: lintian, install, run the installed checker on the
# installed example, purge, and make sure nothing is left behind.
#
# It installs and removes the package tessarin system-wide, so it needs root
# (or sudo), and scripts/install-deps.sh first. Leaves the .deb in build/deb.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
build=build/deb
step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "check-deb: $*" >&2
    exit 1
}

step "build: release preset, Debian's hardening flags, no tests"
# The flags a Debian package build gets from dpkg-buildflags, with every
# hardening feature (bindnow too). The tests are the test preset's business.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake --preset release -B "$build" \
    -DTESSARIN_BUILD_TESTS=OFF \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j 6
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/tessarin_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd "$build" && cpack -G DEB)
[ -f "$deb" ] || fail "cpack made no $deb"

step "contents and lintian"
dpkg-deb --info "$deb"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb --extract "$deb" "$contents"
for path in usr/bin/tessarin usr/bin/tessarin-check \
    usr/share/man/man1/tessarin.1.gz usr/share/man/man1/tessarin-check.1.gz \
    usr/share/bash-completion/completions/tessarin-check \
    usr/share/applications/tessarin.desktop usr/share/metainfo/org.tessarin.tessarin.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/tessarin.svg usr/share/icons/hicolor/48x48/apps/tessarin.png \
    usr/share/doc/tessarin/copyright usr/share/doc/tessarin/changelog.gz \
    usr/share/doc/tessarin/user-guide.md usr/share/doc/tessarin/manifest.md \
    usr/share/doc/tessarin/examples/demo/Test.xml usr/share/doc/tessarin/examples/ansible/check.yml \
    usr/share/locale/zh_CN/LC_MESSAGES/tessarin.mo usr/share/locale/zh_SG/LC_MESSAGES/tessarin.mo \
    usr/share/locale/zh/LC_MESSAGES/tessarin.mo; do
    [ -e "$contents/$path" ] || fail "the package lacks /$path"
done
# The README is the developers'; users get the guide above.
[ ! -e "$contents/usr/share/doc/tessarin/README.md" ] || fail "the package ships the developers' README"
for program in "$contents"/usr/bin/*; do
    file "$program" | grep -q ', stripped' || fail "$program is not stripped"
done
# The metainfo as software centres read it: with the desktop entry and the
# icons it names, in the installed layout.
appstreamcli validate-tree --no-net "$contents"
# Errors and warnings fail; the info tags are printed for the log.
lintian --info --fail-on error,warning "$deb"
# libcrypto is loaded at the first digest line, not linked: dpkg-shlibdeps
# cannot see it, so the package must name it.
case "$(dpkg-deb --field "$deb" Depends)" in *libssl3*) ;; *) fail "the package does not depend on libssl3 (libcrypto)" ;; esac

step "install"
if dpkg-query -W -f='${Status}' tessarin 2>/dev/null | grep -q 'ok installed'; then
    echo "tessarin is installed already; purging it first"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tessarin
fi
# Everything below the folders a package may write to, dpkg's own records
# aside (they are checked by name below).
snapshot() {
    find /usr /etc /opt /var/lib /var/opt -xdev \
        -path /var/lib/dpkg -prune -o -path /var/lib/apt -prune -o -print 2>/dev/null | LC_ALL=C sort
}
snapshot >"$contents.before"
trap 'rm -rf "$contents" "$contents.before" "$contents.after"' EXIT
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$PWD/$deb"

step "the installed programs"
examples=/usr/share/doc/tessarin/examples
[ -f $examples/demo/Test.xml ] ||
    fail "$examples/demo/Test.xml is not installed (does a dpkg path-exclude drop /usr/share/doc?)"
[ "$(/usr/bin/tessarin-check --version)" = "tessarin-check $version" ] || fail "tessarin-check --version"
[ "$(/usr/bin/tessarin --version)" = "tessarin $version" ] || fail "tessarin --version"
expected=$(printf 'OK\t\\bin(文件个数)\nOK\t\\bin\\demo.exe\nOK\t\\bin\\plugins(文件个数)\nOK\t\\bin\\plugins\\core.dll\nOK\t\\bin\\demo.cfg\n共检查文件数为：5')
got=$(cd $examples && LC_ALL=C.UTF-8 /usr/bin/tessarin-check demo demo/Test.xml) ||
    fail "the installed checker failed on the installed example (exit $?)"
[ "$got" = "$expected" ] || fail "the installed example checks as: $got"
echo "$got"
# The content checks with the installed libcrypto: a digest manifest of the
# example, then the same manifest against a copy with one byte changed.
digests=$(mktemp -d)
cp -r $examples/demo "$digests/demo"
LC_ALL=C.UTF-8 /usr/bin/tessarin-check --generate --content --output "$digests/sums.xml" "$digests/demo" ||
    fail "the installed checker could not write a manifest with digest lines"
grep -q '^<?tessarin size=' "$digests/sums.xml" || fail "the installed checker wrote no digest line"
LC_ALL=C.UTF-8 /usr/bin/tessarin-check "$digests/demo" "$digests/sums.xml" >/dev/null ||
    fail "the installed checker failed its own digest manifest"
printf x >>"$digests/demo/bin/demo.cfg"
said=$(LC_ALL=C.UTF-8 LANGUAGE=en /usr/bin/tessarin-check "$digests/demo" "$digests/sums.xml" 2>&1 >/dev/null || true)
rm -rf "$digests"
case "$said" in *"size differs"*) ;; *) fail "the installed checker missed a changed file: $said" ;; esac
# The installed catalogue: the checker's own messages in Chinese under a Chinese locale.
said=$(LC_ALL=zh_CN.UTF-8 LANGUAGE= /usr/bin/tessarin-check / /nonexistent/Test.xml 2>&1 >/dev/null || true)
case "$said" in *无法读取该文件*) ;; *) fail "the installed checker does not speak Chinese under zh_CN.UTF-8: $said" ;; esac
said=$(LC_ALL=C LANGUAGE= /usr/bin/tessarin-check / /nonexistent/Test.xml 2>&1 >/dev/null || true)
case "$said" in *"the file cannot be read"*) ;; *) fail "the installed checker is not English under C: $said" ;; esac
man -w tessarin-check tessarin
bash -c 'source /usr/share/bash-completion/completions/tessarin-check && complete -p tessarin-check'

step "purge"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tessarin
if dpkg-query -W -f='${Status}' tessarin 2>/dev/null | grep -qv 'not-installed'; then
    fail "dpkg still knows tessarin: $(dpkg-query -W -f='${Status}' tessarin)"
fi
compgen -G '/var/lib/dpkg/info/tessarin.*' >/dev/null && fail "dpkg's records of tessarin are left: /var/lib/dpkg/info/tessarin.*"
snapshot >"$contents.after"
left=()
while IFS= read -r path; do
    case $path in
    # Caches that other packages' triggers rebuild whenever desktop entries
    # or icons come and go; they outlive any one package.
    /usr/share/applications/mimeinfo.cache | /usr/share/icons/hicolor/icon-theme.cache) continue ;;
    esac
    # A path some package owns was installed alongside, not left by us (the
    # machine may be shared).
    dpkg-query -S "$path" >/dev/null 2>&1 && continue
    left+=("$path")
done < <(LC_ALL=C comm -13 "$contents.before" "$contents.after")
gone=$(LC_ALL=C comm -23 "$contents.before" "$contents.after")
[ ${#left[@]} -eq 0 ] || fail "left behind after the purge: ${left[*]}"
[ -z "$gone" ] || fail "the purge removed what was there before: $gone"
echo "installed, ran and purged cleanly: $(basename "$deb")"
