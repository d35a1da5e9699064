#!/bin/bash
# Bare reproduction, toolchain only: a delay-import library that dlltool
# writes (--output-delaylib), linked as a library into a 32-bit program,
# against the same library's members linked as objects. The program calls
# SHGetFileInfoW once, through the delay-load helper.
#
#   tools/repro/delay_import_library.sh [i686|x86_64]
#
# Measured with binutils 2.40 (Debian 12): for i686 the linker, taking the
# members out of the library, makes the thunk an absolute 0 and leaves the
# slot empty, so the first call jumps to address 0; the same members given
# as objects (or joined by ld -r) link correctly. x86-64 links either way.
set -euo pipefail
arch="${1:-i686}"
tool="$arch-w64-mingw32"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
stdcall="@20"; [ "$arch" = x86_64 ] && stdcall=""
printf 'LIBRARY shell32.dll\nEXPORTS\nSHGetFileInfoW%s\n' "$stdcall" > shell32.def
"$tool-dlltool" -k -d shell32.def -y delay.a -D shell32.dll
cat > call.c <<'SRC'
#include <windows.h>
#include <shellapi.h>
int main(void)
{
    SHFILEINFOW info;
    return SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_DISPLAYNAME) ? 0 : 1;
}
SRC
"$tool-gcc" call.c -o from_library.exe delay.a
mkdir members && (cd members && "$tool-ar" x ../delay.a)
"$tool-gcc" call.c -o from_objects.exe members/*.o
for exe in from_library from_objects; do
  "$tool-nm" $exe.exe > $exe.symbols
  echo "$exe: thunk $(grep -E ' _?SHGetFileInfoW(@20)?$' $exe.symbols)"
done
