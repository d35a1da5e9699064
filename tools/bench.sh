#!/bin/bash
# Benchmarks (not tests): prints entries per second for each build and bare
# Win32, and their ratio; then the verb search against a bare registry walk
# as the registry grows.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix_up
wine_server_up
trap wine_server_down EXIT
wine "$BUILD_DIR/bin/bench_find_file.exe" "$@"
wine "$BUILD_DIR/bin/bench_find_verbs.exe"
