#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy over the sources of engine/,
# platform/, cli/, ui/ and app/, using the compile database of the asan build
# (configured here if need be; nothing is compiled). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan >/dev/null

# Our sources as the compile database names them; the Qt moc output and the
# tests are left out.
mapfile -t sources < <(python3 - build/asan/compile_commands.json <<'EOF'
import json, os, sys
root = os.path.realpath(os.getcwd())
dirs = ("engine", "platform", "cli", "ui", "app")
for entry in json.load(open(sys.argv[1])):
    # The path as run-clang-tidy will see it; the real one to tell where it is.
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(os.path.realpath(path), root)
    if rel.split(os.sep)[0] in dirs:
        print(path)
EOF
)
if [ ${#sources[@]} -eq 0 ]; then
  echo "clang-tidy: no sources of engine/, platform/, cli/, ui/ or app/ in build/asan/compile_commands.json" >&2
  exit 1
fi

# run-clang-tidy takes regular expressions; each file is matched exactly.
patterns=()
for f in "${sources[@]}"; do
  patterns+=("^$(printf '%s' "$f" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$")
done

# Only the findings are shown, in plain text: not the command line run for
# every file, nor clang-tidy's count of the warnings it generated and
# suppressed in headers that are not ours.
status=0
run-clang-tidy -p build/asan -j "$(nproc)" -quiet "${patterns[@]}" 2>&1 \
  | sed -u 's/\x1b\[[0-9;]*m//g' \
  | grep -Ev '^(clang-tidy(-[0-9]+)? --use-color |[0-9]+ warnings? generated\.$)' \
  || status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "clang-tidy: ${#sources[@]} sources, no findings"
