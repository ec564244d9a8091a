#!/usr/bin/env bash
# Copies this tree's sources into the new folder DEST: the files git keeps, changes not yet
# committed included, and none that a build or a test left in the tree; outside a clone, all but
# build/. The copies are dated now and have the modes git knows (644, 755), whatever the umask, so
# that a source package made of them carries neither the checkout's time nor its umask. With
# --clone DEST is also a clone of this commit, whose date the build takes (see CMakeLists.txt).
#   copy-tree.sh [--clone] DEST
set -euo pipefail
clone=false
[ "${1:-}" = --clone ] && { clone=true; shift; }
dest=$(realpath -m "${1:?name the folder to copy into}")
cd "$(dirname "$0")/.."
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  if $clone; then git clone -q --shared --no-checkout . "$dest"; else mkdir -p "$dest"; fi
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xmf - -C "$dest"
else
  mkdir -p "$dest"
  tar --exclude=./build --exclude='./obj-*' -cf - . | tar -xmf - -C "$dest"
fi
chmod -R u+rw,go-w,a+rX "$dest"
