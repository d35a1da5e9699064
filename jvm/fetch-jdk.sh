#!/bin/bash
# Fetches Debian's i386 OpenJDK runtime at one pinned version and unpacks it
# into the build tree (never installed: multiarch would move the machine's
# own JDK to the same version).  fetch-jdk.sh VERSION DEST
set -euo pipefail
version="$1"
dest="$2"
package="openjdk-17-jre-headless:i386=$version"
work="$(dirname "$dest")/jdk-download"
rm -rf "$work" "$dest"
mkdir -p "$work"
if ! (cd "$work" && apt-get download -q "$package" >download.log 2>&1); then
  cat "$work/download.log" >&2
  echo "fetch-jdk: cannot download $package; run 'apt-get update', or move the pin in jvm/CMakeLists.txt to a version 'apt-cache policy openjdk-17-jre-headless:i386' lists" >&2
  exit 1
fi
dpkg-deb -x "$work"/openjdk-17-jre-headless_*_i386.deb "$work/root"
mv "$work/root/usr/lib/jvm/java-17-openjdk-i386" "$dest"
# Configuration files are links to /etc: point them into the unpacked /etc.
find "$dest" -type l -lname '/etc/*' | while read -r link; do
  target="$work/root$(readlink "$link")"
  if [ -e "$target" ]; then
    rm "$link"
    cp -a "$target" "$link"
  fi
done
rm -rf "$work"
test -f "$dest/lib/server/libjvm.so"
