#!/bin/bash
# The jar as a named module, in a rig's real VM: a program that requires the
# module COM.vardlow.trovask walks a small tree, run from the module path
# (-m; --add-modules, the same class as a program of the class path) and
# then as a jlink image, for the rig VM's own architecture, of both modules.
#   module.sh RIG_JAVA JAR JMODS JLINK JAVAC WORK VERSION
# JMODS: the java.* modules of the rig VM's architecture, for jlink.
set -euo pipefail
rig_java="$1" jar="$2" jmods="$3" jlink="$4" javac="$5" work="$6" version="$7"
fail() { echo "module: FAILED: $*" >&2; exit 1; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ -f "$jar" ] || fail "no $jar"
[ -f "$jmods/java.base.jmod" ] || fail "no java.base.jmod in $jmods"
rm -rf "$work"
mkdir -p "$work/tree/sub/deeper" "$work/tree/empty"
printf abc >"$work/tree/a.txt"
printf 12345 >"$work/tree/sub/deeper/b.bin"
printf '' >"$work/tree/sub/c"
expected="$(printf '%s\n' "a.txt 3" "empty/" "sub/" "sub/c 0" "sub/deeper/" "sub/deeper/b.bin 5" | sort)"

# Compiled against the jar as a module: a package it did not export, or a
# descriptor it lacked, would fail here. The same class alone is a program of
# the class path that takes the library from the module path.
"$javac" --release 11 -Xlint:all -Werror -d "$work/walk" --module-path "$jar" \
  $(find "$here/walk" -name '*.java') || fail "javac of the walk against the module"
"$javac" --release 11 -Xlint:all -Werror -d "$work/classpath" --module-path "$jar" --add-modules COM.vardlow.trovask \
  "$here/walk/example/walk/Walk.java" || fail "javac of the walk on the class path against the module"

check() {  # check WHAT LOG
  grep -qx "library module COM.vardlow.trovask" "$2" || fail "$1: the library's classes are not the named module COM.vardlow.trovask"
  grep -qx "trovask $version" "$2" || fail "$1: Trovask.version() is not $version"
  local walked
  walked="$(grep -v -e '^library module ' -e '^trovask ' "$2" | sort)"
  [ "$walked" = "$expected" ] || fail "$1: walked
$walked
expected
$expected"
  echo "module: ok: $1"
}
log="$work/log"
run() {  # run WHAT COMMAND...: the command's output, in full when it fails
  local what="$1" rc=0
  shift
  "$@" >"$log" 2>&1 </dev/null || rc=$?
  [ $rc -eq 0 ] || { cat "$log"; fail "$what: exit status $rc"; }
  check "$what" "$log"
}
# An empty class path: the library is on the module path alone.
run "-m, the jar on the module path" \
  "$rig_java" -cp "" --module-path "$jar:$work/walk" -m example.walk/example.walk.Walk "$work/tree"
run "--add-modules, the jar on the module path, the program on the class path" \
  "$rig_java" -cp "$work/classpath" --module-path "$jar" --add-modules COM.vardlow.trovask example.walk.Walk "$work/tree"

# A runtime of the two modules and what they need, for the rig VM's architecture.
"$jlink" --module-path "$jmods:$jar:$work/walk" --add-modules example.walk --output "$work/image" ||
  fail "jlink of the library and the walk"
modules="$(sed -n 's/^MODULES="\(.*\)"$/\1/p' "$work/image/release")"
[[ " $modules " == *" COM.vardlow.trovask "* ]] || fail "the image holds no COM.vardlow.trovask: $modules"
RIG_JDK="$work/image" run "a jlink image" "$rig_java" -cp "" -m example.walk/example.walk.Walk "$work/tree"
