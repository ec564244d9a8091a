#!/usr/bin/env bash
# The play command, from nothing on Debian 12 or 13: installs what is missing, builds the game and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play --target kladus
exec build/play/app/kladus
