#!/usr/bin/env bash
# The stub platform: the engine and the checker built with the standard
# library alone (what a port to a new system starts from), the help given in
# full, and a check and a generation that fail with a status and the words
# that say which service is missing, never a crash or a silent pass.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset stub >/dev/null
cmake --build --preset stub -j3
checker=build/stub/cli/tessarin-check
fail() { echo "stub-platform-test: $*" >&2; exit 1; }

"$checker" --help | grep -q 'stub platform' || fail "--help does not say the build has the stub platform"
for run in "examples/demo examples/demo/Test.xml" "--generate examples/demo"; do
  status=0
  # shellcheck disable=SC2086 # the arguments are the words of the run
  err=$("$checker" $run 2>&1 >/dev/null) || status=$?
  [ "$status" -ne 0 ] || fail "tessarin-check $run passed"
  [ "$status" -lt 128 ] || fail "tessarin-check $run ended by a signal ($status)"
  grep -q 'is not available in this build' <<<"$err" || fail "tessarin-check $run: $err"
done
echo "stub-platform-test: the stub platform builds and says what it lacks"
