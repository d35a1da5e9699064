#!/bin/bash
# The rig's smoke test: says which part broke instead of leaving a mystery.
#   smoke.sh BUILD_DIR/bin/rig-java
set -uo pipefail
rig_java="$1"
build="$(cd "$(dirname "$rig_java")/.." && pwd)"
fail() { echo "rig smoke: FAILED: $*" >&2; exit 1; }
[ -x "$rig_java" ] || fail "no $rig_java (configure the build)"
host="$(sed -n 's/^exec "$WINE" "\([^"]*\)".*/\1/p' "$rig_java")"
# The runtime rig-java runs unless RIG_JDK names another.
jdk="${RIG_JDK:-$(sed -n 's/.* --jdk "${RIG_JDK:-\([^}"]*\)}".*/\1/p' "$rig_java")}"
[ -f "$host" ] || fail "the host $host is missing (winegcc did not build it)"
[ -f "$jdk/lib/server/libjvm.so" ] || fail "no libjvm.so in $jdk (the i386 one: fetch-jdk.sh; the amd64 one: the machine's JDK)"
[ -f "$build/jvm/native/libtrovaskSN.so" ] || fail "the stub $build/jvm/native/libtrovaskSN.so is missing"
[ -f "$build/bin/trovaskSN.dll" ] || fail "$build/bin/trovaskSN.dll is missing"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$rig_java" COM.vardlow.trovask.rig.RigSmoke >"$log" 2>&1 </dev/null
rc=$?
cat "$log"
if [ $rc -ne 0 ] || ! grep -q '^rig smoke: all ok$' "$log"; then
  case $rc in
    2) why="the host refused (see its 'rig:' message)" ;;
    3) why="an unhandled Win32 exception (see the 'rig:' line)" ;;
    134) why="the VM aborted" ;;
    139) why="a segmentation fault the VM did not handle: VM thread stack (fix 1) or Java threads without their own Win32 thread (fix 2)?" ;;
    *) why="see the output" ;;
  esac
  fail "exit status $rc: $why"
fi

# A fault in Win32 code on a Java thread is Wine's to handle: reported, with
# its code, by the rig's last-chance filter.
RIG_FAULT_TEST=1 "$rig_java" COM.vardlow.trovask.rig.RigSmoke >"$log" 2>&1 </dev/null
rc=$?
if [ $rc -ne 3 ] || ! grep -q '^rig: unhandled exception 0xc0000005 ' "$log"; then
  cat "$log"
  fail "exit status $rc: a Win32 fault on a Java thread was not reported; do the VM's fault handlers run on the alternate signal stack (fix 3)?"
fi
echo "rig smoke: ok: a Win32 fault on a Java thread is reported"

# The DLL as the jar ships it, without its debug information, works alike.
stripped="$build/stripped/trovaskSN.dll"
[ -f "$stripped" ] || fail "$stripped is missing (the build strips each DLL for the jar)"
RIG_DLL="$stripped" "$rig_java" COM.vardlow.trovask.rig.RigSmoke >"$log" 2>&1 </dev/null
rc=$?
if [ $rc -ne 0 ] || ! grep -q '^rig smoke: all ok$' "$log"; then
  cat "$log"
  fail "exit status $rc with the stripped $stripped"
fi
echo "rig smoke: ok: the stripped DLL the jar ships"

# junit.sh fails a class whose natives hold more local references at once
# than a VM guarantees: a deliberate case. The rig counts the DLL's own
# (16); HotSpot's check warns too, past 32, in the amd64 VM only (Debian's
# i386 VM of this release prints no such warning, measured with 100).
"$(dirname "${BASH_SOURCE[0]}")/junit.sh" "$rig_java" COM.vardlow.trovask.rig.LocalRefsOverBudget >"$log" 2>&1
rc=$?
if [ $rc -eq 0 ] || ! grep -q 'WARNING: JNI local refs: 40 at once in holdStrings' "$log" ||
   ! grep -q '^junit.sh: the VM.s JNI check found' "$log"; then
  cat "$log"
  fail "exit status $rc: junit.sh let a native over its local reference budget pass"
fi
echo "rig smoke: ok: junit.sh fails a native over its local reference budget"
