#!/bin/bash
# Checks the export and import tables of the builds in a bin directory:
# exactly the listed natives plus RNIGetCompatibleVersion (the typed layer's
# natives of LayerNatives in trovaskSN alone, never in an RNI build), and imports of
# Win32 system DLLs and the C runtime only (and msjava.dll for the RNI
# builds, a plain import of its two functions by name); the shell, COM, user,
# GDI, common controls and version DLLs delay-loaded, never plain imports
# (CMakeLists.txt, TROVASK_DELAYED_DLLS: a first call loads them). 32-bit (the default): the three builds, decorated stdcall names
# for JNI, plain names for RNI. "x64": the x86-64 trovaskSN, an x86-64 DLL
# with the plain JNI names (x86-64 has no decoration).
set -euo pipefail
natives="$1"; layer_natives="$2"; bindir="$3"; arch="${4:-x86}"
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|version|msvcrt)\.dll$'
delayed='^(shell32|ole32|user32|gdi32|comctl32|version)\.dll$'
if [ "$arch" = x64 ]; then
  objdump=x86_64-w64-mingw32-objdump; format=pei-x86-64; builds=(trovaskSN)
else
  objdump=i686-w64-mingw32-objdump; format=pei-i386; builds=(trovaskSN trovaskMS trovaskM2)
fi
status=0
listed() {
  grep -E '^NATIVE\(' "$1" | sed -E 's/^NATIVE\(([A-Za-z0-9_]+), *([0-9]+)[,)].*/\1 \2/' |
  while read -r name bytes; do
    case "$2" in
      jni) echo "_Java_COM_vardlow_trovask_$3_${name}@${bytes}" ;;
      jni64) echo "Java_COM_vardlow_trovask_$3_${name}" ;;
      *) echo "COM_vardlow_trovask_$3_${name}" ;;
    esac
  done
}
expected() {
  listed "$natives" "$1" AppUtilsMSVM
  [ "$1" = rni ] || listed "$layer_natives" "$1" LayerNatives
  echo RNIGetCompatibleVersion
}
for dll in "${builds[@]}"; do
  kind=rni; [ $dll = trovaskSN ] && kind=jni
  [ $dll = trovaskSN ] && [ "$arch" = x64 ] && kind=jni64
  file="$bindir/$dll.dll"
  if ! $objdump -f "$file" | grep -q "file format $format\$"; then
    echo "$dll: not a $format DLL: $($objdump -f "$file" | sed -n 's/.*file format //p')"; status=1
  fi
  actual=$($objdump -p "$file" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s+\[' | sed -E 's/^\s+\[ *[0-9]+\] //' | sort)
  if ! diff <(expected $kind | sort) <(echo "$actual") >/dev/null; then
    echo "$dll: export table differs (< expected, > actual):"; diff <(expected $kind | sort) <(echo "$actual") || true
    status=1
  fi
  for imp in $($objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    if [[ ! $imp =~ $allowed ]] && ! { [ $kind = rni ] && [ "$imp" = msjava.dll ]; }; then
      echo "$dll: imports $imp"; status=1
    fi
    if [[ $imp =~ $delayed ]]; then
      echo "$dll: imports $imp at load time (it is delay-loaded: see TROVASK_DELAYED_DLLS)"; status=1
    fi
  done
  if [ $kind = rni ]; then
    msjava=$($objdump -p "$file" | sed -n '/DLL Name: msjava.dll/,/^$/p' | awk 'NF >= 3 && $1 ~ /^[0-9a-f]+$/ {print $NF}' | sort | tr '\n' ' ')
    if [ "$msjava" != "javaString2CString makeJavaString " ]; then
      echo "$dll: imports from msjava.dll by name: '${msjava}', not javaString2CString and makeJavaString"; status=1
    fi
  fi
done
[ $status = 0 ] && echo "export and import tables of ${builds[*]} ($format) are exact"
exit $status
