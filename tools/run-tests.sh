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
# A test that fails is run once more: under load Wine very rarely kills a
# process while it exits (seen once in hundreds of runs, after every test in
# it had passed). A test that fails twice fails the run; CTest's output names
# every test that needed the second run.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${TROVASK_TEST_JOBS:-$(nproc)}" --repeat until-pass:2 "$@"
