#!/usr/bin/env bash
# Installs the Debian packages that one need calls for, and no more: "play" builds and runs the
# game; "test" adds what every test, benchmark, the fuzzer and the packaging checks use. A no-op
# when all are present, so every make target can call it.
set -euo pipefail
need=${1:-play}

play=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libx11-dev libxcb1-dev libxfixes-dev
  # Wayland: Qt's platform plugin, and what the pointer confinement is generated from
  qt6-wayland libwayland-dev libwayland-bin wayland-protocols
  # the faces the game draws in (README, Faces)
  fonts-dejavu-extra fonts-liberation2 fonts-wine
)
test=(
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxdamage-dev
  xvfb xauth x11-utils time openbox
  sway grim wtype llvm-14
  desktop-file-utils appstream dpkg-dev file
)
case "$need" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "install-deps: say play or test, not '$need'" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Kladus set-up: run as root or install sudo to install ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
