#!/usr/bin/env bash
# Builds the engine fuzzer with clang, ASan and UBSan, and runs it for the given seconds over a
# working copy of the seed corpus (new finds stay in the build tree).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus build/fuzz/crashes
QT_QPA_PLATFORM=offscreen build/fuzz/fuzz/kladus_engine_fuzzer -max_total_time="$seconds" \
  -artifact_prefix=build/fuzz/crashes/ -print_final_stats=1 build/fuzz/corpus fuzz/corpus
