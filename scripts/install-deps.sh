#!/usr/bin/env bash
# Installs the Debian packages Tessarin needs to build, test and benchmark,
# asking apt only for what is missing. Run as root or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  xvfb xauth fonts-wqy-microhei imagemagick
  nlohmann-json3-dev libxml2-dev
  clang-14 libclang-rt-14-dev clang-tidy
  hyperfine mtree-netbsd time strace
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 googletest
  librsvg2-bin icoutils nsis zip
  locales
  python3
)
# Locales the tests run in, as name.charset: Wine takes its ANSI code page
# from LANG (zh_CN.UTF-8 gives code page 936).
locales=(zh_CN.UTF-8)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# locale -a spells the charset in lower case without dashes (zh_CN.utf8).
for l in "${locales[@]}"; do
  name=${l%%.*} charset=${l#*.}
  listed="$name.$(tr -d '-' <<<"$charset" | tr '[:upper:]' '[:lower:]')"
  if ! locale -a | grep -qxF "$listed"; then
    "${as_root[@]}" localedef -i "$name" -c -f "$charset" -A /usr/share/locale/locale.alias "$l"
  fi
done
