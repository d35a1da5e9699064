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
run launch "Z:${BUILD_DIR//\//\\}\\bin\\gui_app.exe" '"gui_app.exe" "%1" /x' 'a document.txt'
