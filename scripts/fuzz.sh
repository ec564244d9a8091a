#!/usr/bin/env bash
# Builds the engine's two fuzzers with clang, ASan and UBSan and runs them for the given seconds
# in all (two thirds to the rules harness, a third to the frame harness) over a working copy of
# the seed corpus (new finds stay in the build tree); then replays what they found through a
# build with line coverage and prints how much of the engine and the input rules it reaches.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
for preset in fuzz fuzz-coverage; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
mkdir -p build/fuzz/corpus build/fuzz/crashes
export QT_QPA_PLATFORM=offscreen
# The libraries' own one-time allocations, as in the sanitizer tests.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
run() { # harness, seconds
  "build/fuzz/fuzz/$1" -max_total_time="$2" -artifact_prefix=build/fuzz/crashes/ \
    -print_final_stats=1 build/fuzz/corpus fuzz/corpus 2>&1 |
    grep -E '^(stat::|INFO: (Loaded|seed corpus))|ERROR|SUMMARY|invariant|Done' || true
  [ "${PIPESTATUS[0]}" -eq 0 ]
}
echo "-- rules harness"
run kladus_rules_fuzzer $((seconds * 2 / 3))
echo "-- frame harness"
run kladus_frame_fuzzer $((seconds - seconds * 2 / 3))

echo "-- engine and input-rule lines reached by the seeds and this run's finds"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
LLVM_PROFILE_FILE="$profile/rules.profraw" build/fuzz-coverage/fuzz/kladus_rules_fuzzer -runs=0 \
  build/fuzz/corpus fuzz/corpus >/dev/null 2>&1
llvm-profdata merge -o "$profile/rules.profdata" "$profile/rules.profraw"
llvm-cov report build/fuzz-coverage/fuzz/kladus_rules_fuzzer -instr-profile="$profile/rules.profdata" \
  engine/KladusUnit.cpp ui/Input.cpp
# The lines no input reached: IsGameKey alone, the page's own rule, which no window here asks.
# (The engine's two caller errors, which only the unit tests reach, share a line with their check.)
llvm-cov show build/fuzz-coverage/fuzz/kladus_rules_fuzzer -instr-profile="$profile/rules.profdata" \
  engine/KladusUnit.cpp ui/Input.cpp | grep -E '^ +[0-9]+\| +0\|' || true
