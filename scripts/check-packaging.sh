#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks it as a desktop would see it; then
# builds the Debian package and, as root, installs it, starts it from its desktop entry under the
# end-to-end harness and removes it again.
set -euo pipefail
build=${1:-build/release}
cd "$(dirname "$0")/.."
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.kladus.Kladus
for f in bin/kladus share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/32x32/apps/$id.png share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
# The game loads nothing but system libraries: a search path of its own, installed or in the build
# tree, would only make the loader look in other places first, the current directory among them.
for program in "$prefix/bin/kladus" "$build/app/kladus"; do
  if readelf --dynamic "$program" | grep -E 'R(UN)?PATH'; then
    echo "$program carries a library search path" >&2
    exit 1
  fi
done
echo "installed layout and validators: ok"

# The installed program under the end-to-end harness.
KLADUS_PROGRAM="$prefix/bin/kladus" "$build/tests/e2e/kladus_e2e_tests" \
  --gtest_filter='*FirstFrame*:*Closing*' --gtest_brief=1

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/kladus_*.deb)
dpkg-deb --field "$deb" Package Section Depends
if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
  exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop)
  KLADUS_PROGRAM=$(command -v "$exec_line") "$build/tests/e2e/kladus_e2e_tests" \
    --gtest_filter='*FirstFrame*:*Closing*' --gtest_brief=1
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kladus >/dev/null
  echo "package installed, started from its desktop entry, removed: ok"
fi
