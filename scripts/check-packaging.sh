#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks it as a desktop would see it; then
# builds the Debian source and binary packages with dpkg-buildpackage, holds them to lintian, builds
# them again elsewhere, the binary ones from the source package (scripts/check-reproducible.sh)
# and, as root on CI, runs the package's autopkgtest, installs the package, starts the game from
# its desktop entry under the end-to-end harness and removes it again, leaving no file behind.
set -euo pipefail
build=${1:-build/release}
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
id=org.kladus.Kladus
e2e() {
  KLADUS_PROGRAM=$1 "$build/tests/e2e/kladus_e2e_tests" --gtest_filter='*FirstFrame*:*Closing*' \
    --gtest_brief=1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kladus share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/kladus.6; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# The icons of a `cmake --install` tree are checked by CTest (tests/packaging); those of the
# package below, once it is installed.
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli compose --no-net --prefix=/ --origin=kladus --result-root="$scratch/catalog" \
  "$prefix" >/dev/null || {
  echo "appstreamcli compose failed on the installed tree" >&2
  exit 1
}
# The game loads nothing but system libraries: a search path of its own, installed or in the build
# tree, would only make the loader look in other places first, the current directory among them.
for program in "$prefix/bin/kladus" "$build/app/kladus"; do
  if readelf --dynamic "$program" | grep -E 'R(UN)?PATH'; then
    echo "$program carries a library search path" >&2
    exit 1
  fi
done
echo "installed layout and validators: ok"
e2e "$prefix/bin/kladus"

bash scripts/build-deb.sh >/dev/null
changes=$(ls build/deb/kladus_*.changes)
deb=$(ls build/deb/kladus_*.deb)
dsc=$(ls build/deb/kladus_*.dsc)
dpkg-deb --field "$deb" Package Section Depends
lintian --pedantic --fail-on error,warning,info,pedantic --info "$changes" \
  2> >(grep -v 'root privileges' >&2)
echo "lintian --pedantic, source and binary packages: nothing to report"
# Debian builds from the source package, not from a clone: the same packages come out of it, and
# the same source package out of another copy of the tree.
bash scripts/check-reproducible.sh deb

if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  # The package's own tests (debian/tests), as Debian runs them before the package migrates: on
  # this machine itself, which it installs the package and the tests' dependencies on.
  autopkgtest --no-built-binaries "$deb" "$dsc" -- null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
  dpkg-query --listfiles kladus >"$scratch/files"
  # A desktop's session has /usr/games on its search path; root's shell does not.
  exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop)
  e2e "$(PATH=$PATH:/usr/games command -v "$exec_line")"
  KLADUS_ICON_THEME=/usr/share/icons/hicolor "$build/tests/packaging/kladus_icon_tests" \
    --gtest_brief=1
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kladus >/dev/null
  left=()
  while read -r f; do
    [ -f "$f" ] || [ -L "$f" ] && left+=("$f")
  done <"$scratch/files"
  [ ${#left[@]} -eq 0 ] || { echo "left behind after removal: ${left[*]}" >&2; exit 1; }
  echo "package installed, started from its desktop entry, removed without a trace: ok"
fi
