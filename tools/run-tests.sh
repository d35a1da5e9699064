#!/bin/bash
# Runs the whole suite with CTest under the build tree's Wine prefix, with
# one wineserver kept alive for the run; the 64-bit tree's tests (x64.*)
# run in the same CTest run, under that tree's 64-bit prefix and its own
# wineserver.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix_up
wine_server_up
if [ -f "$X64_BUILD_DIR/CTestTestfile.cmake" ]; then
  (wine_use_x64 && wine_prefix_up && wine_server_up)
fi
trap 'wine_server_down; (wine_use_x64 && wine_server_down)' EXIT
# A test that fails is run once more, alone of the run's tests: under load
# Wine very rarely kills a process while it exits (seen once in hundreds of
# runs, after every test in it had passed). A test that fails twice fails the
# run. A test that passed only on its second run is named at the end, and
# fails the run too (a race shows exactly that way), unless it is listed here.
#
# Tests known to depend on this system's timing, each with why (a CTest name,
# matched whole):
timing_tests=(
)

jobs="${TROVASK_TEST_JOBS:-$(nproc)}"
failed_log="$BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
rm -f "$failed_log"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" "$@"
status=$?
# No failed test listed: the run failed before any test (or none failed).
if [ "$status" -eq 0 ] || [ ! -s "$failed_log" ]; then exit "$status"; fi

mapfile -t first < <(sed 's/^[0-9]*://' "$failed_log")
# The second run writes CTest's log anew: the first run's output is kept.
first_log="$BUILD_DIR/Testing/Temporary/LastTest.first.log"
cp "$BUILD_DIR/Testing/Temporary/LastTest.log" "$first_log" 2>/dev/null || true
echo
echo "run-tests: running the ${#first[@]} failed test(s) once more (the first run's log: $first_log)"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" --rerun-failed "$@"
status=$?
# CTest rewrites the list only when a test failed again.
still=()
if [ "$status" -ne 0 ] && [ -s "$failed_log" ]; then
  mapfile -t still < <(sed 's/^[0-9]*://' "$failed_log")
fi

listed() {
  local name
  for name in "${timing_tests[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}
retried=0
echo
for test in "${first[@]}"; do
  again=no
  for t in "${still[@]}"; do [ "$t" = "$test" ] && again=yes; done
  [ "$again" = yes ] && continue
  if listed "$test"; then
    echo "run-tests: passed only on retry (listed as timing-dependent): $test"
  else
    echo "run-tests: passed only on retry: $test"
    retried=$((retried + 1))
  fi
done
if [ "$status" -ne 0 ]; then exit "$status"; fi
if [ "$retried" -gt 0 ]; then
  echo "run-tests: $retried test(s) passed only on retry: a fault to find, not a pass"
  exit 1
fi
