#!/bin/sh
# The desktop the Windows tests run on: an X server of its own with a window manager, as every
# Windows desktop has one, and one Wine server kept up for all tests (4 s a test cold, 0.2 s warm).
#   desktop.sh start PREFIX WINE64    desktop.sh stop PREFIX
# Wine's desktop process serves the display it was first started on, so a server started before
# (by listing the tests) is ended first. Everything started here runs on streams of its own:
# holding CTest's, it would make CTest wait for ever.
set -u
prefix=$2
state=$prefix/desktop
export WINEPREFIX="$prefix" WINEDEBUG=-all

stop() {
  wineserver -k 2>/dev/null
  for pid in "$state"/*.pid; do
    [ -e "$pid" ] && kill "$(cat "$pid")" 2>/dev/null
  done
  rm -rf "$state"
}

case $1 in
stop)
  stop
  ;;
start)
  wine64=$3
  stop
  mkdir -p "$state"
  # Xvfb writes its display number once it takes connections; the file stays open meanwhile.
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$state/number" </dev/null >/dev/null 2>&1 &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$state/number" ] && break
    sleep 0.1
  done
  [ -s "$state/number" ] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=:$(cat "$state/number")
  export DISPLAY
  HOME=$state openbox </dev/null >/dev/null 2>&1 &
  echo $! >"$state/openbox.pid"
  # At 96 dots per inch, whatever an end-to-end test at another density left in the registry;
  # Wine 10 takes the density in when its server starts, so that is started again.
  (wineserver -p && "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d 96 /f; wineserver -k; wineserver -w; wineserver -p && "$wine64" wineboot) \
    </dev/null >/dev/null 2>&1
  echo "$DISPLAY" >"$state/display"
  ;;
esac
