# Sourced: the Wine environment of a build tree. BUILD_DIR defaults to build/
# beside this script's checkout. The prefix is the build tree's own, 32-bit,
# quiet, and never looks for the .NET or HTML engine installers.
TROVASK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$TROVASK_ROOT/build}"
X64_BUILD_DIR="${X64_BUILD_DIR:-$BUILD_DIR/x64}"
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# TROVASK_LOCALE=ja_JP.UTF-8 runs a program under that locale: Wine takes its
# ANSI code page from it (932 here), and maps file names to Linux correctly
# only with the glibc locale, which the build compiles into its locale/.
if [ -n "${TROVASK_LOCALE:-}" ]; then
  if [ -d "$BUILD_DIR/locale/$TROVASK_LOCALE" ]; then export LOCPATH="$BUILD_DIR/locale"; fi
  # (bash itself cannot take a locale from LOCPATH set in this same shell)
  { export LANG="$TROVASK_LOCALE" LC_ALL="$TROVASK_LOCALE"; } 2>/dev/null
fi
WINE=wine

# Switches to the x86-64 tree's environment: its own 64-bit prefix, run by
# wine64 (the functions below then serve that prefix).
wine_use_x64() {
  export WINEPREFIX="${1:-$X64_BUILD_DIR}/wineprefix"
  export WINEARCH=win64
  WINE=/usr/lib/wine/wine64
}

# Creates the prefix once, with Wine's null graphics driver so that windows,
# DDE and icons work without any X server. The emulators (tools/wine-run,
# tools/wine-run-x64) call it too, so that `ctest --preset` needs nothing
# before it; the lock keeps tests started side by side from making it twice.
wine_prefix_up() {
  [ -f "$WINEPREFIX/.trovask-ready" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.trovask-ready" ]; then
      rm -rf "$WINEPREFIX"
      "$WINE" wineboot.exe -i >/dev/null 2>&1 || true
      wineserver -w
      "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
      # A crash ends the process at once instead of waiting in a debugger.
      "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f >/dev/null 2>&1
      "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.trovask-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# One wineserver for a whole run saves seconds per test process.
wine_server_up() {
  wineserver -p 2>/dev/null || true
  # Start the prefix's own services now, detached from our output: started
  # by a test they would inherit, and hold open, the pipe CTest reads.
  "$WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}
# Ends this prefix's wineserver only.
wine_server_down() { wineserver -k 2>/dev/null || true; }
