#!/usr/bin/env bash
# Renders the About window to docs/about.png without a display: Qt's offscreen
# platform, the Chinese texts in WenQuanYi Micro Hei (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target tessarin-about-screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen build/release/tests/ui/qt/tessarin-about-screenshot docs/about.png
echo "wrote docs/about.png"
