#!/bin/bash
# Benchmarks (not tests): each build's natives against bare Win32 in the same
# process, with their ratio; each benchmark runs in the 32-bit tree, then in
# the x86-64 tree (its 64-bit prefix, trovaskSN alone), their lines side by
# side under one heading.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix_up
wine_server_up
x64=false
if [ -x "$X64_BUILD_DIR/bin/above4gb.exe" ]; then
  x64=true
  (wine_use_x64 && wine_prefix_up && wine_server_up)
fi
trap 'wine_server_down; (wine_use_x64 && wine_server_down)' EXIT
bench() {
  echo; echo "== $1"
  wine "$BUILD_DIR/bin/$1.exe" "${@:2}" | sed 's/^/x86     /'
  if $x64; then
    "$TROVASK_ROOT/tools/wine-run-x64" "$X64_BUILD_DIR/bin/$1.exe" "${@:2}" | sed 's/^/x86-64  /'
  fi
}
bench bench_find_file "$@"
bench bench_volumes
bench bench_file_info
bench bench_file_record
bench bench_icons
bench bench_find_verbs
bench bench_load
bench bench_shell
# In the real VM (each tree's rig): a walk entry through the natives against
# the rig's bare JNI walk, in the same VM.
rig_bench() {
  echo; echo "== rig: WalkBench"
  local dir; dir="$(mktemp -d)"
  "$BUILD_DIR/bin/rig-java" COM.vardlow.trovask.rig.WalkBench "$dir" 2>&1 | sed 's/^/x86     /'
  if [ -x "$X64_BUILD_DIR/bin/rig-java" ]; then
    "$X64_BUILD_DIR/bin/rig-java" COM.vardlow.trovask.rig.WalkBench "$dir" 2>&1 | sed 's/^/x86-64  /'
  fi
  rm -rf "$dir"
}
if [ -x "$BUILD_DIR/bin/rig-java" ]; then rig_bench; fi
