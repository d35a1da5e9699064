#!/bin/bash
# Makes the delay-import object of a system DLL: a thunk and a slot for each
# function of that DLL the given objects call, which loads the DLL at the
# first call instead of with the DLL that imports it.
#   delay_import.sh NM DLLTOOL LD AR IMPORT_LIBRARY DLL_NAME OUTPUT PROCESSOR OBJECT...
# PROCESSOR is i686 or x86_64 (32-bit x86 puts an underscore before every C
# name). dlltool writes a library; its members are linked as one object
# (ld -r), since the 32-bit linker, taking them out of a library, leaves
# every slot empty (binutils 2.40: tools/repro/delay_import_library.sh).
set -euo pipefail
nm="$1"; dlltool="$2"; ld="$3"; ar="$4"; implib="$5"; dll="$6"; out="$7"; prefix=""
[ "$8" = x86_64 ] || prefix=_
shift 8
work="$out.parts"
rm -rf "$work"; mkdir -p "$work"
def="$work/$dll.def"
{
  echo "LIBRARY $dll"
  echo EXPORTS
  # The functions of the import library (a slot __imp_<name> and code of
  # the same name: data cannot be delay-loaded) that the objects call.
  "$nm" "$implib" 2>/dev/null | awk '
    $2 == "I" && $3 ~ /^__imp_/ { name = $3; sub(/^__imp_/, "", name); slot[name] = 1 }
    $2 == "T" { code[$3] = 1 }
    END { for (n in slot) if (n in code) print n }' | LC_ALL=C sort > "$work/functions"
  # Called through the slot (__imp_<name>, a declaration with dllimport) or
  # through the code (<name>: one without, or a function's address).
  "$nm" -u "$@" 2>/dev/null | sed -n 's/^ *U \(__imp_\)\{0,1\}//p' | LC_ALL=C sort -u > "$work/called"
  LC_ALL=C comm -12 "$work/functions" "$work/called" | sed "s/^$prefix//"
} > "$def"
(
  cd "$work"
  # A fixed prefix for the temporary objects, which are named after the
  # process otherwise: two builds give the same bytes.
  "$dlltool" --temp-prefix "${dll%.dll}" -k -d "$dll.def" -y "${dll%.dll}.a" -D "$dll"
  "$ar" x "${dll%.dll}.a"
  "$ld" -r -o "../$(basename "$out")" $(LC_ALL=C ls *.o)
)
rm -rf "$work"
