#!/bin/sh
# Runs a command in a desktop session of its own: its own session bus, and its own runtime
# directory, where that bus's launcher makes the accessibility bus's socket (two sessions that
# shared the directory would share that socket, and hear each other's programs).
set -eu
runtime=$(mktemp -d "${TMPDIR:-/tmp}/kladus-session-XXXXXX")
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@"
