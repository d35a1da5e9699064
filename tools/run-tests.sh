#!/bin/bash
# Runs the whole suite with CTest under the build tree's Wine prefix, with
# one wineserver kept alive for the run.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix_up
wine_server_up
trap wine_server_down EXIT
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${TROVASK_TEST_JOBS:-$(nproc)}" "$@"
