#!/usr/bin/env bash
# Installs the Debian packages that one need calls for, and no more: "play" builds and runs the
# game (what debian/control's Build-Depends name, through apt-get build-dep, and what the game loads
# without linking it); "test" adds what every test, benchmark, the fuzzer and the packaging checks
# use. A no-op when all are present, so every make target can call it.
set -euo pipefail
cd "$(dirname "$0")/.."
need=${1:-play}

play=(
  build-essential
  # loaded, not linked: the faces the game draws in (docs/faces.md), Qt's Wayland platform
  fonts-dejavu-extra fonts-liberation2 fonts-wine qt6-wayland
)
test=(
  # the release's own clang with its sanitizer runtimes and coverage tools (LLVM 14 on Debian 12,
  # 19 on Debian 13)
  clang clang-format libclang-rt-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxdamage-dev
  xvfb xauth x11-utils time openbox
  sway grim wtype xwayland weston mutter kwin-wayland
  # the title bars a KDE desktop draws: without a decoration of its own kwin 6 asks each client
  # to draw one
  kwin-style-breeze
  # what a screen reader reads the game through
  at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
  # the screen reader that hears it, speaking through espeak-ng into no sound card
  orca speech-dispatcher speech-dispatcher-espeak-ng
  desktop-file-utils appstream appstream-compose lintian file
  # the package's own tests as Debian runs them, and the report on two builds that differ
  autopkgtest diffoscope-minimal
  # the Windows build and its tests: the cross compiler, the pictures' converter, GoogleTest's
  # source, Wine, the installer's maker
  g++-mingw-w64-x86-64-posix python3 googletest wine wine64 nsis
  # the browser build: the compiler, text from the faces' files (cut to size by fontTools), the
  # browsers its tests drive: Chromium, Firefox ESR (through WebDriver BiDi) and WebKitGTK's
  # MiniBrowser with its WebDriver (on Debian 13 a transitional name for webkitgtk-webdriver)
  emscripten libstb-dev python3-fonttools chromium firefox-esr webkit2gtk-driver
  # the Java the page's HTML checker (vnu-jar, from npm) runs on
  default-jre-headless
  # a real Escape and real pointer motion for the headed browsers under Xvfb
  xdotool
  # a fresh root of another Debian release to run the tests in (scripts/test-in-root.sh)
  debootstrap
)
# npm comes with a Node from elsewhere; Debian's own npm would replace that Node.
command -v npm >/dev/null || test+=(npm)
case "$need" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "install-deps: say play or test, not '$need'" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
build_deps_met=false
command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps 2>/dev/null && build_deps_met=true
if [ ${#missing[@]} -gt 0 ] || ! $build_deps_met; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
      echo "Kladus set-up: run as root or install sudo to install the missing packages" >&2
      exit 1
    }
    sudo="sudo"
  fi
  apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }
  apt_get update -qq
  if ! $build_deps_met; then
    echo "Installing the build dependencies that debian/control names"
    apt_get build-dep -y -qq --no-install-recommends ./
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

# The browser tests' driver, puppeteer-core, and the page's checkers, axe-core and vnu-jar, at the
# versions package-lock.json pins: the driver drives the system's chromium and downloads no browser
# of its own, and no package's install script runs (vnu-jar's would fetch a Java where it finds
# none: the system's is installed above).
if [ "$need" = test ]; then
  lock=tests/web/package-lock.json
  if [ ! -f tests/web/node_modules/.package-lock.json ] ||
    [ "$lock" -nt tests/web/node_modules/.package-lock.json ]; then
    echo "Installing the browser tests' driver and checkers (npm ci)"
    npm ci --prefix tests/web --no-audit --no-fund --loglevel=error --ignore-scripts
  fi
fi
