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
  dpkg-dev file lintian mandoc man-db appstream desktop-file-utils librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
