#!/bin/bash
# Fetches Debian's i386 OpenJDK runtime at one pinned version and unpacks it
# into the build tree.  fetch-jdk.sh VERSION DEST
set -euo pipefail
version="$1"
dest="$2"
root="$(dirname "$dest")/jdk-package"
rm -rf "$dest"
"$(dirname "$0")/fetch-deb.sh" "openjdk-17-jre-headless:i386=$version" "$root"
mv "$root/usr/lib/jvm/java-17-openjdk-i386" "$dest"
# Configuration files are links to /etc: point them into the unpacked /etc.
find "$dest" -type l -lname '/etc/*' | while read -r link; do
  target="$root$(readlink "$link")"
  if [ -e "$target" ]; then
    rm "$link"
    cp -a "$target" "$link"
  fi
done
rm -rf "$root"
test -f "$dest/lib/server/libjvm.so"
