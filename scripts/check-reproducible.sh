#!/usr/bin/env bash
# The same commit gives the same bytes wherever and whenever it is built: builds one system's
# artefacts a second time, from a copy of this tree in another folder, later, with another umask,
# time zone and locale, and compares them byte for byte with the first build's; on a difference
# diffoscope's report says where, and the check fails. Only what is published is built again.
#   windows  kladus.exe, the zip and the installer, against build/windows (the windows preset)
#   web      the page's files, against build/web (the web preset)
#   deb      the source package, and the binary packages built from it as Debian builds them,
#            against those scripts/build-deb.sh built from the tree (build/deb)
set -euo pipefail
what=${1:?say windows, web or deb}
cd "$(dirname "$0")/.."
jobs=$(nproc)
again=$(mktemp -d "${TMPDIR:-/tmp}/kladus-again.XXXXXX")
trap 'rm -rf "$again"' EXIT
tree=$again/kladus

# Another umask, a time zone 14 hours from UTC and another locale than the first build's.
other_conditions() {
  if [ "$(umask)" = 0022 ]; then umask 0002; else umask 0022; fi
  export TZ=KLD-14
  if [ "${LC_ALL:-${LANG:-C}}" = C ]; then export LC_ALL=C.UTF-8; else export LC_ALL=C; fi
}

built_again() ( # a preset's targets, built in the copy
  local preset=$1
  shift
  other_conditions
  bash scripts/copy-tree.sh --clone "$tree"
  cd "$tree"
  cmake --preset "$preset" -DKLADUS_TESTS=OFF -DKLADUS_BENCH=OFF >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "$@" >"$again/build.log" 2>&1 || {
    tail -n 40 "$again/build.log" >&2
    exit 1
  }
)

first=()
case "$what" in
  windows)
    built_again windows --target kladus_windows_dist
    first=(build/windows/app/kladus.exe build/windows/dist/*)
    ;;
  web)
    built_again web
    first=(build/web/kladus*)
    ;;
  deb)
    (
      other_conditions
      bash scripts/copy-tree.sh "$tree"
      cd "$tree"
      {
        dpkg-buildpackage -S -us -uc && cd .. && rm -rf kladus &&
          dpkg-source -x kladus_*.dsc kladus && cd kladus && dpkg-buildpackage -b -us -uc -j"$jobs"
      } >"$again/build.log" 2>&1 || {
        tail -n 40 "$again/build.log" >&2
        exit 1
      }
    )
    first=(build/deb/*.dsc build/deb/*.tar.* build/deb/*.deb)
    ;;
  *) echo "check-reproducible: say windows, web or deb, not '$what'" >&2; exit 2 ;;
esac

# The packages' second build lands beside its tree, the presets' in their build folders.
second() {
  case "$what" in
    deb) echo "$again/${1##*/}" ;;
    *) echo "$tree/$1" ;;
  esac
}
differ=0
for a in "${first[@]}"; do
  [ -f "$a" ] || continue
  b=$(second "$a")
  if [ ! -f "$b" ]; then
    echo "check-reproducible: the second build made no ${a##*/}" >&2
    differ=1
  elif ! cmp -s "$a" "$b"; then
    echo "check-reproducible: ${a##*/} differs between the two builds:" >&2
    # Its first 100 KB: where two builds part, every offset after may differ.
    diffoscope --no-progress --text - --max-text-report-size 100000 "$a" "$b" >&2 || true
    differ=1
  fi
done
[ "$differ" -eq 0 ] || exit 1
echo "reproducible ($what): ${first[*]##*/}"
