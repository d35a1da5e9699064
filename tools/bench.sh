#!/bin/bash
# Benchmarks (not tests): each build's natives against bare Win32 in the same
# process, with their ratio.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix_up
wine_server_up
trap wine_server_down EXIT
wine "$BUILD_DIR/bin/bench_find_file.exe" "$@"
wine "$BUILD_DIR/bin/bench_volumes.exe"
wine "$BUILD_DIR/bin/bench_file_info.exe"
wine "$BUILD_DIR/bin/bench_icons.exe"
wine "$BUILD_DIR/bin/bench_find_verbs.exe"
