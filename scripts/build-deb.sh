#!/usr/bin/env bash
# Builds the Debian packages the Debian way (dpkg-buildpackage with debhelper) from a copy of the
# source in build/deb, where the packages land: dpkg-buildpackage writes them beside the tree it
# builds, which for the tree itself would be the folder the clone sits in.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/deb
rm -rf "$out"
mkdir -p "$out/kladus"
tar --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . | tar -xf - -C "$out/kladus"
if ! (cd "$out/kladus" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
ls "$out"/*.deb
