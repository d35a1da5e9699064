#!/bin/bash
# The index of the natives (docs/index.md): one row per native of
# src/natives.inc and src/layer_natives.inc, from its entry to its docs, read
# off the tree. Checks that the index's table is the one the tree gives, and
# that every native suite and rig class is named in it; says what to write
# when not.
#   tools/check-index.sh           check (the Index test)
#   tools/check-index.sh --write   rewrite the table from the tree
# Where each column comes from:
#   entry         the list that names it (NATIVE(name, ...))
#   body          src/binding/*.h defining `name(Abi& ...`
#   worker        src/*/*.cpp defining `iName(` ("—": the body does the work)
#   exports       src/binding/jni/exports.cpp, and src/binding/rni/exports.cpp
#                 for src/natives.inc (the layer's are trovaskSN's alone)
#   typed caller  host::natives::<name>, tests/host/natives.h, for every native
#   layer caller  the classes of java/api/ that call it
#   native suites tests/native/*_test.cpp naming it
#   rig classes   tests/rig/COM/vardlow/trovask/*.java naming it, or using a
#                 layer class that calls it (`Class.method`, `new Class(`, a
#                 variable of it)
#   docs          the section of docs/natives.md whose table names it
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
index="$root/docs/index.md"
cd "$root"

natives() { grep -E '^NATIVE\(' "$1" | sed -E 's/^NATIVE\(([A-Za-z0-9_]+),.*/\1/'; }
# Files (basenames, without the extension) among "$@" matching an extended regex.
matching() {
  local pattern="$1"; shift
  grep -lE "$pattern" "$@" 2>/dev/null | xargs -r -n1 basename | sed -E 's/\.[a-z]+$//' | LC_ALL=C sort -u
}
# A list as the table writes it: `a`, `b`; "—" when empty.
cell() {
  local items; items=$(sed -E 's/.*/`&`/' | paste -sd, - | sed 's/,/, /g')
  echo "${items:-—}"
}
anchor() { tr 'A-Z' 'a-z' | sed -E "s/[^a-z0-9 -]//g; s/ /-/g"; }
# The heading of docs/natives.md above the first table row naming $1.
docs_section() {
  awk -v name="$1" '
    /^## / { heading = substr($0, 4) }
    /^\|/ && index($0, "`" name "`") && heading != "" { print heading; exit }' docs/natives.md
}

row() {
  local name="$1" list="$2" worker_name="i${1^}"
  local entry body worker exports layer suites rig classes section
  entry="\`${list#src/}\`"
  body=$(grep -lE "\b$name\(Abi&" src/binding/*.h 2>/dev/null | sed 's|^src/||' | cell)
  worker=$(grep -lE "^[A-Za-z].*\b$worker_name\(" src/*/*.cpp 2>/dev/null | sed 's|^src/||' | cell)
  if [ "$list" = src/natives.inc ]; then exports="JNI, RNI"; else exports="JNI"; fi
  classes=$(grep -lE "\.$name\(" java/api/COM/vardlow/trovask/*.java 2>/dev/null | xargs -r -n1 basename |
            sed 's/\.java$//' | grep -vx LayerNatives | LC_ALL=C sort -u || true)
  layer=$(echo -n "$classes" | cell)
  suites=$(matching "\b$name\b" tests/native/*_test.cpp | cell)
  local patterns="\b$name\b"
  for class in $classes; do patterns+="|\b$class\.[a-z]|new $class\(|\b$class [a-z][A-Za-z0-9]* *="; done
  rig=$(matching "$patterns" tests/rig/COM/vardlow/trovask/*.java | cell)
  section=$(docs_section "$name")
  if [ -n "$section" ]; then
    section="[$section](natives.md#$(echo "$section" | anchor))"
  else
    section="—"
  fi
  echo "| \`$name\` | $entry | $body | $worker | $exports | \`natives.h\` | $layer | $suites | $rig | $section |"
}

table() {
  echo "| native | entry (\`src/\`) | body (\`src/\`) | worker (\`src/\`) | exports | typed caller | layer caller (\`java/api/\`) | native suites (\`tests/native/\`) | rig classes (\`tests/rig/\`) | docs |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  local list name
  for list in src/natives.inc src/layer_natives.inc; do
    for name in $(natives "$list"); do row "$name" "$list"; done
  done
}

begin='<!-- index: rows from tools/check-index.sh --write -->'
end='<!-- index: end -->'
[ -f "$index" ] || { echo "index: no $index"; exit 1; }
expected=$(table)

if [ "${1:-}" = --write ]; then
  awk -v begin="$begin" -v end="$end" -v rows="$expected" '
    $0 == begin { print; print rows; skip = 1; next }
    $0 == end { skip = 0 }
    !skip' "$index" >"$index.new"
  mv "$index.new" "$index"
  echo "index: wrote $(echo "$expected" | tail -n +3 | wc -l) rows into docs/index.md"
  exit 0
fi

status=0
actual=$(awk -v begin="$begin" -v end="$end" '$0 == end { on = 0 } on; $0 == begin { on = 1 }' "$index")
if [ "$actual" != "$expected" ]; then
  status=1
  echo "index: docs/index.md does not say what the tree says (run tools/check-index.sh --write, or mend these rows):"
  diff <(echo "$actual") <(echo "$expected") | sed -n 's/^> /  write: /p; s/^< /  instead of: /p'
fi
for name in $(natives src/natives.inc) $(natives src/layer_natives.inc); do
  if [ -z "$(docs_section "$name")" ]; then
    echo "index: $name has no row in a table of docs/natives.md: add one (its parameters, what it does, its codes)"
    status=1
  fi
done
# Every suite and rig class is in the index: in a native's row, or in its
# list of those that test across natives.
for file in tests/native/*_test.cpp tests/rig/COM/vardlow/trovask/*.java; do
  name=$(basename "$file" | sed -E 's/\.[a-z]+$//')
  if ! grep -qF "\`$name\`" "$index"; then
    echo "index: $file is named nowhere in docs/index.md: add \`$name\` to the list of suites across natives there"
    status=1
  fi
done
[ $status = 0 ] && echo "index: docs/index.md names every native's files, suites and rig classes as the tree has them"
exit $status
