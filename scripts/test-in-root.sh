#!/usr/bin/env bash
# Runs the test command on a fresh Debian of the given release (default trixie), as a new user's
# machine would: a minimal root made with debootstrap, /proc, /sys, /dev and /dev/pts bound in, a
# clone of this tree's HEAD, then scripts/test.sh inside, as root. Every mount is undone and the
# root deleted on every way out, an interrupt included. Needs root (debootstrap, mount, chroot).
#
# The root runs the whole test command, every stage of it; KLADUS_SKIP_CODE_STAGES=1, set by
# whoever runs this, is passed on (see scripts/test.sh). KLADUS_MIRROR names another Debian
# mirror; KLADUS_ROOT_DIR the folder the root is made in (default /var/tmp; it needs about 10 GB).
set -euo pipefail
release=${1:-trixie}
src=$(cd "$(dirname "$0")/.." && pwd)
mirror=${KLADUS_MIRROR:-http://deb.debian.org/debian}

[ "$(id -u)" -eq 0 ] || { echo "test-in-root: run as root (debootstrap, mount, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || {
  echo "test-in-root: debootstrap is missing; bash scripts/install-deps.sh test installs it" >&2
  exit 1
}

root=$(mktemp -d "${KLADUS_ROOT_DIR:-/var/tmp}/kladus-$release.XXXXXX")
# A system's root, open to its other users (apt's, the unprivileged tests').
chmod 0755 "$root"
child=""
mounts() { # every mount point in the root, the deepest first
  awk -v r="$root" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
cleanup() {
  local status=$? p m
  trap - EXIT HUP INT TERM
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    kill -TERM "$child" 2>/dev/null
    wait "$child" 2>/dev/null || true
  fi
  # Whatever still runs in the root (a server a test left, a daemon a package started) holds
  # its mounts busy.
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null
  done
  # Ours and any debootstrap left behind.
  for m in $(mounts); do
    umount "$m" 2>/dev/null || umount --lazy "$m" || echo "test-in-root: could not unmount $m" >&2
  done
  # Never delete through a mount that is still there: it would reach the host's /dev.
  if [ -n "$(mounts)" ]; then
    echo "test-in-root: $root still has mounts; left in place" >&2
    [ "$status" -ne 0 ] || status=1
  else
    rm -rf --one-file-system "$root" "$root.debootstrap.log"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# In the background, so that a signal is handled at once rather than once the command ends.
run() {
  "$@" &
  child=$!
  wait "$child"
}
bind() { # a host path, at the same path inside the root
  mount --bind "$1" "$root$1"
}

echo "== a fresh Debian $release root in $root"
run debootstrap --variant=minbase --include=git,ca-certificates "$release" "$root" "$mirror" \
  >"$root.debootstrap.log" 2>&1 || {
  tail -n 20 "$root.debootstrap.log" >&2
  echo "test-in-root: debootstrap $release failed" >&2
  exit 1
}
# As a freshly installed machine has it: the release's updates and security archives.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb http://deb.debian.org/debian-security $release-security main
EOF
# No daemon of a package's may start from its installation inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities the host's administrator added (a network's own, which its
# registries' proxies sign with) are trusted in the root as on the host.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >/dev/null
fi

bind /proc
bind /sys
bind /dev
bind /dev/pts
# Shared memory of the root's own, not the host's.
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"

git clone -q "$src" "$root/root/kladus"
echo "== the test command on Debian $release ($(cat "$root/etc/debian_version")), HEAD $(git -C "$src" rev-parse --short HEAD)"
# The root is a machine of its own, so the package checks install and remove the package there.
run chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 CI=true \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  KLADUS_SKIP_CODE_STAGES="${KLADUS_SKIP_CODE_STAGES:-0}" \
  NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
  bash -c 'cd /root/kladus && bash scripts/test.sh'
