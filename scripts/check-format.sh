#!/usr/bin/env bash
# Fails when a C or C++ file of ours differs from .clang-format, naming each
# one; `cmake --build --preset release --target format` (or this script with
# --fix) applies the format.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$format" -i -- "${files[@]}"
  exit 0
fi
drifted=()
for f in "${files[@]}"; do
  "$format" --dry-run -Werror -- "$f" >/dev/null 2>&1 || drifted+=("$f")
done
if [ ${#drifted[@]} -ne 0 ]; then
  printf '%s\n' "${drifted[@]}" >&2
  echo "format: ${#drifted[@]} files differ from .clang-format; scripts/check-format.sh --fix applies it" >&2
  exit 1
fi
echo "format: ${#files[@]} files, as .clang-format has them"
