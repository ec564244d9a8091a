#!/usr/bin/env bash
# Starts the built game, or says in one line why it cannot.
set -euo pipefail
program=$1
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "kladus: no display to open a window on (DISPLAY is not set); start it from a desktop session" >&2
  exit 1
fi
exec "$program"
