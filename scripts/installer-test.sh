#!/usr/bin/env bash
# The Windows packages end to end. The ZIP: its files, programs without
# debugging sections. The installer under Wine, in a prefix of its own: no
# licence page while the sources grant no licence, a silent install for all
# users under Program Files, the installed window's default check (its folder
# against the Test.xml beside it) and the demo checked by the installed
# checker, the Start-menu entries, a silent uninstall, and nothing left behind
# (files under C:, and the registry, HKLM and HKCU, as before the install).
# Usage: scripts/installer-test.sh [BUILD_DIR]   (default build/windows-release, packaged)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/windows-release}")
setup=$(ls "$build"/tessarin-*-win64.exe 2>/dev/null | head -n 1)
zip=$(ls "$build"/tessarin-*-win64.zip 2>/dev/null | head -n 1)
[ -n "$setup" ] && [ -n "$zip" ] || { echo "no packages in $build: cmake --workflow --preset windows-package" >&2; exit 2; }

fail() { echo "installer-test: $*" >&2; exit 1; }
export WINEPREFIX=$build/wineprefix-installer WINEDEBUG=-all LANG=zh_CN.UTF-8
# winemenubuilder.exe: no menu entries in the user's home for the Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset LC_ALL LC_CTYPE
work=$(mktemp -d)
stop() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
trap 'stop; rm -rf "$work"' EXIT

# What Windows users use, and only that: no share/ tree for a vendor who
# copies the ZIP into an install folder.
shipped="demo/Test.xml demo/bin/demo.cfg demo/bin/demo.exe demo/bin/plugins/core.dll manifest.md
tessarin-check.exe tessarin-check.html tessarin.exe user-guide.md"
files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
no_debug_sections() {
  for exe in tessarin.exe tessarin-check.exe; do
    sections=$(x86_64-w64-mingw32-objdump -h "$1/$exe" | awk '$2 ~ /^\.debug/ { print $2 }' | tr '\n' ' ')
    [ -z "$sections" ] || fail "$2's $exe has debugging sections: $sections"
  done
}
unzip -q "$zip" -d "$work/zip"
diff <(printf '%s\n' $shipped) <(files "$work/zip") || fail "the ZIP holds other files than the ones shipped"
no_debug_sections "$work/zip" "the ZIP"
# The reference the checker's --help names: its man page, made into a page.
grep -q '<title>TESSARIN-CHECK(1)</title>' "$work/zip/tessarin-check.html" &&
  grep -q 'id="EXIT_STATUS"' "$work/zip/tessarin-check.html" || fail "tessarin-check.html is not the checker's reference"

# The installer's pages: a licence page exactly when the sources hold one,
# never CPack's placeholder. The script is what makensis built the installer
# from.
nsi=$build/_CPack_Packages/win64/NSIS/project.nsi
! grep -q 'CPack.GenericLicense' "$nsi" || fail "the installer shows CPack's placeholder licence"
if [ -f LICENSE ]; then
  grep -q "MUI_PAGE_LICENSE \"$PWD/LICENSE\"" "$nsi" || fail "LICENSE is not the installer's licence page"
else
  ! grep -q 'MUI_PAGE_LICENSE' "$nsi" || fail "a licence page, but the sources grant no licence"
fi

c=$WINEPREFIX/drive_c
dir="$c/Program Files/Tessarin"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tessarin"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessarin'
snapshot() { (cd "$c" && find . -path ./windows -prune -o -path ./users -prune -o -print | sort); }
# The registry as text, one line per value with its key. Left out are the
# keys Wine writes by itself, whatever program runs: the display adapters and
# monitors each Wine session enters anew (Control\Class, Control\Video, Enum),
# the network cards it lists on first use, the hardware tree (rebuilt at each
# start on Windows too) and its own session state (Software\Wine). Within
# the one session the test runs in they seldom change, but a second session
# (a server ended by a slow step) enters the devices again.
volatile='^\[HKEY_LOCAL_MACHINE\\(HARDWARE|System\\CurrentControlSet\\(Control\\(Class|Video)|Enum)|Software\\(Wow6432Node\\)?Microsoft\\Windows NT\\CurrentVersion\\NetworkCards)(\\|\])|^\[HKEY_CURRENT_USER\\Software\\Wine(\\|\])'
registry() {
  for hive in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
    wine regedit /E "Z:$work/$hive.reg" "$hive" || fail "regedit could not export $hive"
    iconv -f UTF-16 -t UTF-8 "$work/$hive.reg" | tr -d '\r' |
      awk '/^\[/ { key = $0; print; next } NF { print key "\t" $0 }' | grep -v -E "$volatile" || true
  done
}

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One session from the prefix's making to the end, so that Wine enters its
# devices once.
wineserver -p
wineboot --init >/dev/null 2>&1
snapshot >"$work/files-before.txt"
registry >"$work/registry-before.txt"

wine "$setup" /S
for f in $shipped Test.xml Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
no_debug_sections "$dir" "the installer"
[ ! -e "$dir/share" ] || fail "the installer put a share/ tree in $dir"
[ -f "$menu/Tessarin.lnk" ] || fail "no Start-menu entry"
# A Chinese install names the uninstaller's entry in Chinese.
[ -f "$menu/卸载.lnk" ] && [ ! -e "$menu/Uninstall.lnk" ] ||
  fail "the uninstaller's Start-menu entry is not 卸载: $(ls "$menu")"
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "no uninstall entry in the registry"

# The window started from the Start menu checks its own folder against the
# Test.xml beside it: every row must pass.
checker="C:\\Program Files\\Tessarin\\tessarin-check.exe"
out=$(wine "$checker" "C:\\Program Files\\Tessarin" "C:\\Program Files\\Tessarin\\Test.xml") ||
  fail "the installed window's default check fails: $out"
rows=$(grep -c -E '^OK	' <<<"$out" || true)
listed=$(grep -c -E '<fileName>|count=' "$dir/Test.xml" || true)
[ "$rows" -eq "$listed" ] && [ "$rows" -ge 10 ] ||
  fail "the installed Test.xml lists $listed checks, $rows passed: $out"

out=$(wine "$checker" "C:\\Program Files\\Tessarin\\demo" "C:\\Program Files\\Tessarin\\demo\\Test.xml") ||
  fail "the installed checker failed on the demo"
demo_rows=$(grep -c -E '^OK	' <<<"$out" || true)
[ "$demo_rows" -eq 5 ] || fail "expected 5 passed checks on the demo, got: $out"

# The form that waits; it leaves only itself, which its caller removes. The
# folder must follow "_?=" unquoted to the end of the command line, and Wine
# quotes an argument with a blank in it: so the path goes in two halves,
# which Wine joins with one blank.
wine "C:\\Program Files\\Tessarin\\Uninstall.exe" /S '_?=C:\Program' 'Files\Tessarin'
left=$(cd "$dir" 2>/dev/null && find . -mindepth 1 | sort || true)
[ "$left" = "./Uninstall.exe" ] || fail "left in the install folder: $left"
rm "$dir/Uninstall.exe"
rmdir "$dir"
[ ! -e "$menu" ] || fail "the Start-menu entries are still there: $(ls "$menu")"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is still in the registry"
snapshot >"$work/files-after.txt"
diff "$work/files-before.txt" "$work/files-after.txt" || fail "files left behind under C:"
registry >"$work/registry-after.txt"
diff "$work/registry-before.txt" "$work/registry-after.txt" || fail "registry keys or values left behind"
echo "installer-test: the ZIP holds $(echo $shipped | wc -w) files, stripped; installed, the window's default" \
  "check passes ($rows rows), the demo ($demo_rows rows); uninstalled; nothing left behind"
