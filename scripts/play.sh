#!/usr/bin/env bash
# The play command, from nothing on Debian 12: installs what is missing, builds the game and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kladus
exec bash scripts/run.sh build/release/app/kladus
