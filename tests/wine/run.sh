#!/bin/sh
# Runs a Windows program of the build under Wine, in the build's prefix, and on the test run's X
# desktop while one is up (desktop.sh).
prefix=$1
wine64=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all
if [ -s "$prefix/desktop/display" ]; then
  DISPLAY=$(cat "$prefix/desktop/display")
  export DISPLAY
fi
exec "$wine64" "$@"
