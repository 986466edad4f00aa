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

# The Windows backends and windows, over a compile database of the cross build
# (nothing compiled), with the cross compiler's headers.
windows=()
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  cmake -S . -B build/windows-tidy -G Ninja --no-warn-unused-cli --toolchain cmake/mingw-w64-x86_64.cmake \
    -DTESSARIN_BUILD_GUI=OFF -DTESSARIN_BUILD_WIN32_GUI=ON -DTESSARIN_BUILD_TESTS=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  mapfile -t windows < <(ls "$PWD"/platform/win32/*.cpp "$PWD"/platform/win32/*/*.cpp "$PWD"/ui/win32/*.cpp "$PWD"/app/WinMain.cpp)
  gcc_include=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")/include
  windows_patterns=()
  for f in "${windows[@]}"; do
    windows_patterns+=("^$(printf '%s' "$f" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$")
  done
  run-clang-tidy -p build/windows-tidy -j "$(nproc)" -quiet -extra-arg=--target=x86_64-w64-mingw32 \
    -extra-arg=-isystem"$gcc_include/c++" -extra-arg=-isystem"$gcc_include/c++/x86_64-w64-mingw32" \
    -extra-arg=-isystem/usr/x86_64-w64-mingw32/include "${windows_patterns[@]}" 2>&1 \
    | sed -u 's/\x1b\[[0-9;]*m//g' \
    | grep -Ev '^(clang-tidy(-[0-9]+)? --use-color |[0-9]+ warnings? generated\.$)' \
    || { [ "${PIPESTATUS[0]}" -eq 0 ] || status=1; }
fi
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "clang-tidy: $((${#sources[@]} + ${#windows[@]})) sources, no findings"
