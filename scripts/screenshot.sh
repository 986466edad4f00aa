#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window after a check of a copy of
# examples/demo with one file missing, rendered on Qt's offscreen platform;
# and docs/screenshot-reason.png: the window after a check of a copy whose
# plugin was moved up a folder, with F8's tooltip giving the first ERROR
# row's reason (the tooltip, a window of its own, drawn over the window's grab).
# Usage: scripts/screenshot.sh [BUILD_DIR]   (default build/release, configured)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target tessarin-window-run

# A fixed place, so the path boxes in the picture read the same on every machine.
demo=${TMPDIR:-/tmp}/tessarin-demo
rm -rf "$demo"
trap 'rm -rf "$demo"' EXIT
cp -r examples/demo "$demo"
rm "$demo/bin/plugins/core.dll"

mkdir -p docs
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  "$build/bench/window/tessarin-window-run" --grab docs/screenshot.png "$demo" "$demo\\Test.xml"
echo "wrote docs/screenshot.png"

# One file missing where it belongs, one too many where it landed: the
# count's tooltip names the file no line lists.
rm -rf "$demo"
cp -r examples/demo "$demo"
mv "$demo/bin/plugins/core.dll" "$demo/bin/core.dll"
(
  unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
  QT_QPA_PLATFORM=offscreen LANG=zh_CN.UTF-8 \
    "$build/bench/window/tessarin-window-run" --tip --grab docs/screenshot-reason.png "$demo" "$demo\\Test.xml"
)
echo "wrote docs/screenshot-reason.png"
