#!/bin/bash
# Downloads one Debian package at a pinned version and unpacks it into DEST
# (never installed: the rig's i386 JVM would move the machine's own JDK to
# the same version, and the x86-64 Winelib import libraries would come with
# a package that the 32-bit Wine tools conflict with).
#   fetch-deb.sh PACKAGE:ARCH=VERSION DEST
set -euo pipefail
package="$1"
dest="$2"
work="$dest.download"
rm -rf "$work" "$dest"
mkdir -p "$work"
if ! (cd "$work" && apt-get download -q "$package" >download.log 2>&1); then
  cat "$work/download.log" >&2
  echo "fetch-deb: cannot download $package; run 'apt-get update' ('apt-cache policy ${package%%=*}' lists the versions there are; the pins are in jvm/CMakeLists.txt)" >&2
  exit 1
fi
dpkg-deb -x "$work"/*.deb "$dest"
rm -rf "$work"
