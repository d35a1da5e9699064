#!/bin/bash
# Checks the export and import tables of the three builds: exactly the listed
# natives (decorated stdcall names for JNI, plain names for RNI) plus
# RNIGetCompatibleVersion, and imports of Win32 system DLLs and the C
# runtime only (and msjava.dll for the RNI builds).
set -euo pipefail
natives="$1"; bindir="$2"
objdump=i686-w64-mingw32-objdump
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|version|msvcrt)\.dll$'
status=0
expected() {
  grep -E '^NATIVE\(' "$natives" | sed -E 's/^NATIVE\(([A-Za-z0-9_]+), *([0-9]+)[,)].*/\1 \2/' |
  while read -r name bytes; do
    if [ "$1" = jni ]; then echo "_Java_COM_vardlow_trovask_AppUtilsMSVM_${name}@${bytes}"
    else echo "COM_vardlow_trovask_AppUtilsMSVM_${name}"; fi
  done
  echo RNIGetCompatibleVersion
}
for dll in trovaskSN trovaskMS trovaskM2; do
  kind=rni; [ $dll = trovaskSN ] && kind=jni
  actual=$($objdump -p "$bindir/$dll.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s+\[' | sed -E 's/^\s+\[ *[0-9]+\] //' | sort)
  if ! diff <(expected $kind | sort) <(echo "$actual") >/dev/null; then
    echo "$dll: export table differs (< expected, > actual):"; diff <(expected $kind | sort) <(echo "$actual") || true
    status=1
  fi
  for imp in $($objdump -p "$bindir/$dll.dll" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    if [[ ! $imp =~ $allowed ]] && ! { [ $kind = rni ] && [ "$imp" = msjava.dll ]; }; then
      echo "$dll: imports $imp"; status=1
    fi
  done
  if [ $kind = rni ] && ! $objdump -p "$bindir/$dll.dll" | grep -i 'DLL Name: msjava.dll' >/dev/null; then
    echo "$dll: does not import msjava.dll"; status=1
  fi
done
[ $status = 0 ] && echo "export and import tables of all three builds are exact"
exit $status
