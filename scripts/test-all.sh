#!/usr/bin/env bash
# Every test: the optimised build with its benchmarks smoke-run, the sanitizer build, and a bounded
# fuzz run over the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

echo "== release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
