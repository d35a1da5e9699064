#!/bin/bash
# The demo: the trovask tool walking a directory of the Wine prefix through
# each build, and the RNI version answers.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix_up
wine_server_up
trap wine_server_down EXIT
run() { echo; echo "\$ trovask $*"; wine "$BUILD_DIR/bin/trovask.exe" "$@"; }
run version
run ls 'C:\windows\*.exe'
run --build trovaskMS ls 'C:\windows\system32\drivers\etc\*'
echo; echo "\$ rig-java Example (the Java example in the real i386 VM)"
"$BUILD_DIR/bin/rig-java" COM.vardlow.trovask.examples.Example 'C:\windows' .txt "$BUILD_DIR/icon-txt.png"
