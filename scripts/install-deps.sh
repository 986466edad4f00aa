#!/usr/bin/env bash
# Installs the Debian packages Tessarin needs to build, test and benchmark,
# asking apt only for what is missing. Run as root or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config libssl-dev
  libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  xvfb xauth fonts-wqy-microhei imagemagick dbus-x11
  nlohmann-json3-dev libxml2-dev
  clang-14 libclang-rt-14-dev clang-tidy clang-format-14
  hyperfine mtree-netbsd time strace gnuplot-nox
  vmtouch hashdeep libssl-dev
  dpkg-dev file lintian mandoc man-db appstream desktop-file-utils librsvg2-bin
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 googletest
  icoutils nsis zip unzip
  locales gettext
  python3
  ansible-core
)
# Locales the tests and the fuzzer run in: the multibyte GBK and GB18030, whose
# trail bytes can look like ASCII, and UTF-8, from which Wine takes its ANSI
# code page (zh_CN.UTF-8 gives code page 936); and en_US.UTF-8, where the
# checker speaks English. Names as `locale -a` lists them.
wanted_locales=("zh_CN.GBK GBK" "zh_CN.GB18030 GB18030" "zh_CN.UTF-8 UTF-8" "en_US.UTF-8 UTF-8")
listed_name() { # zh_CN.UTF-8 -> zh_CN.utf8
  local codeset="${1#*.}"
  codeset="${codeset,,}"
  echo "${1%%.*}.${codeset//-/}"
}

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

available="$(locale -a 2>/dev/null)"
generate=0
for entry in "${wanted_locales[@]}"; do
  name="${entry%% *}"
  grep -qxF "$(listed_name "$name")" <<<"$available" && continue
  generate=1
  # Kept in locale.gen, so that a later locale-gen keeps it too.
  if grep -qE "^# *${entry}\$" /etc/locale.gen 2>/dev/null; then
    "${as_root[@]}" sed -i -E "s/^# *(${entry})\$/\1/" /etc/locale.gen
  elif ! grep -qxF "$entry" /etc/locale.gen 2>/dev/null; then
    echo "$entry" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
done
# Only the locales not yet there are made; the others are left as they are.
[ "$generate" -eq 0 ] || "${as_root[@]}" locale-gen --keep-existing
