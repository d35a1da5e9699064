#!/bin/bash
# The demo: the trovask tool walking a directory of the Wine prefix through
# each build, the RNI version answers, and the programs and verbs of the
# prefix's file types.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix_up
wine_server_up
trap wine_server_down EXIT
run() { echo; echo "\$ trovask $*"; wine "$BUILD_DIR/bin/trovask.exe" "$@"; }
run version
run ls 'C:\windows\*.exe'
run --build trovaskMS ls 'C:\windows\system32\drivers\etc\*'
# A fresh prefix registers no ".txt" type: the answer is the code that says so.
run open-with .txt || true
run open-with .ini
run verbs 'C:\windows\system32\notepad.exe'
