#!/usr/bin/env bash
# Builds the Debian source package and the binary packages the Debian way (dpkg-buildpackage with
# debhelper) from a copy of the source in build/deb, where the packages land: dpkg-buildpackage
# writes them beside the tree it builds, which for the tree itself would be the folder the clone
# sits in. The copy (scripts/copy-tree.sh) leaves out what a build or a test left in the tree, which
# the source package would carry.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/deb
rm -rf "$out"
bash scripts/copy-tree.sh "$out/kladus"
if ! (cd "$out/kladus" && dpkg-buildpackage -us -uc -j"$(nproc)") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
ls "$out"/*.dsc "$out"/*.deb
