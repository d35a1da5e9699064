#!/bin/bash
# Checks that a second build of the same sources gives the same bytes as the
# first: links each DLL of both trees again from the tree's own objects (a
# later time stamp would show), strips it as the build does, and makes the
# jars again from copies of their inputs made in another order and at
# another time (the order a directory lists its files in, or a file's date,
# would show). Neither the source nor the build directory may appear in a
# shipped DLL or its debug file, so that trees elsewhere give the same bytes.
#   check-reproducible.sh SOURCE_DIR BUILD_DIR X64_BUILD_DIR DATE
# (DATE: the stripped DLLs' and the jars' time, in seconds since 1970, as the
# build configured it)
set -uo pipefail
source_dir="$1" build="$2" x64="$3" epoch="$4"
fail() { echo "reproducible: FAILED: $*" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
same() {  # same WHAT FIRST SECOND
  local a b
  a="$(sha256sum <"$2" | cut -d' ' -f1)" b="$(sha256sum <"$3" | cut -d' ' -f1)"
  [ "$a" = "$b" ] || fail "$1 differs between two builds: $a and $b"
  echo "reproducible: $1 $a"
}

for entry in "$build:trovaskSN:i686" "$build:trovaskMS:i686" "$build:trovaskM2:i686" "$x64:trovaskSN:x86_64"; do
  IFS=: read -r tree dll machine <<<"$entry"
  out="$scratch/$machine"
  mkdir -p "$out/bin" "$out/lib"
  link="$tree/CMakeFiles/$dll.dir/link.txt"
  [ -f "$link" ] || fail "no $link (a Makefile build tree)"
  # The build's own link commands, run in a scratch directory that sees the
  # tree's objects: the linker derives a DLL's base address from the name
  # it is told to write (bin/<dll>.dll in every tree), so that name stays.
  ln -s "$tree/CMakeFiles" "$tree/generated" "$out/"
  # msjava.dll's import library and the delay-import objects; the DLL's own
  # import library is written anew.
  for lib in "$tree"/lib/*.a "$tree"/lib/*.o; do
    [ "$(basename "$lib")" = "lib$dll.dll.a" ] || ln -s "$lib" "$out/lib/"
  done
  while IFS= read -r command; do
    command="${command//CMakeFiles\/$dll.dir\/objects.a/$out/$dll.objects.a}"
    (cd "$out" && eval "$command") || fail "linking $dll again: $command"
  done <"$link"
  rm -r "$out/CMakeFiles" "$out/generated" "$out/lib"
  same "$machine/$dll.dll" "$tree/bin/$dll.dll" "$out/bin/$dll.dll"
  mv "$out/bin/$dll.dll" "$out/$dll.dll"
  objcopy="$machine-w64-mingw32-objcopy"
  (cd "$out" && export SOURCE_DATE_EPOCH="$epoch" && "$objcopy" --only-keep-debug "$dll.dll" "$dll.dll.debug" &&
     "$objcopy" --strip-all --add-gnu-debuglink="$dll.dll.debug" "$dll.dll" "$dll.stripped.dll") ||
    fail "stripping $dll"
  same "$machine/$dll.dll, stripped" "$tree/stripped/$dll.dll" "$out/$dll.stripped.dll"
  for f in "$tree/stripped/$dll.dll" "$tree/bin/$dll.dll.debug"; do
    for dir in "$source_dir" "$build" "$x64"; do
      # as it is, and as tools make symbol names of it (/work/x/b.a: _work_x_b_a)
      forms=("$dir")
      [[ "$dir" != /*/* ]] || forms+=("$(tr '/.-' '___' <<<"$dir")_")
      for form in "${forms[@]}"; do
        ! grep -qaF "$form" "$f" || fail "$f names $form"
      done
    done
  done
done

# The jars, from copies of their inputs: each directory's files made in
# reverse order, later than the first build's.
copy() {  # copy FROM TO: the files of FROM in reverse order of their names
  mkdir -p "$2"
  (cd "$1" && find . -type f | sort -r) | while IFS= read -r f; do
    mkdir -p "$2/$(dirname "$f")" && cp "$1/$f" "$2/$f"
  done
}
make_jar() {  # make_jar OUTPUT MANIFEST DIR...
  local output="$1" manifest="$2" dirs=""
  shift 2
  for d in "$@"; do dirs="${dirs:+$dirs;}$d"; done
  cmake -DJAR="$(command -v jar)" -DDATE="$epoch" -DOUTPUT="$output" ${manifest:+-DMANIFEST="$manifest"} \
        "-DDIRS=$dirs" -P "$source_dir/java/cmake/jar.cmake" || fail "making $output"
}
j="$scratch/jar"
copy "$build/java/jar-classes" "$j/classes"
copy "$build/java/resources" "$j/resources"
copy "$build/java/licence" "$j/licence"
copy "$build/java/jar-module" "$j/module"
copy "$build/java/sources" "$j/sources"
copy "$build/javadoc" "$j/javadoc"
make_jar "$j/trovask.jar" "$build/java/trovask.mf" "$j/classes" "$j/resources" "$j/licence" "$j/module"
same trovask.jar "$build/bin/trovask.jar" "$j/trovask.jar"
make_jar "$j/trovask-sources.jar" "" "$j/sources" "$j/licence"
same trovask-sources.jar "$build/java/trovask-sources.jar" "$j/trovask-sources.jar"
make_jar "$j/trovask-javadoc.jar" "" "$j/javadoc" "$j/licence"
same trovask-javadoc.jar "$build/java/trovask-javadoc.jar" "$j/trovask-javadoc.jar"
echo "reproducible: ok"
