#!/usr/bin/env bash
# The test command, from nothing on Debian 12 or 13: installs what is missing, then runs every
# test: the Windows build's tests under Wine, the optimised build (with each benchmark smoke-run
# once, and its end-to-end tests playing the Windows program too), the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzz run over the engine, the
# packaging checks, and the browser build (its engine and drawing tests under Node, the page in
# Chromium). What each build publishes is built a second time elsewhere and compared byte for byte
# (scripts/check-reproducible.sh).
#
# KLADUS_SKIP_CODE_STAGES=1 leaves out the stages that test the code rather than the system it
# runs on (the house style, the sanitizer build and the fuzz run), for a quicker run of one's own;
# the test command itself, CI's included, runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)
# A failed test runs once more, and fails the run only if it fails again (the log keeps the first
# failure's output): the window-system tests lean on Xvfb, window managers, compositors, Wine and
# Orca, which a loaded 2-core machine now and then holds up past a test's bound.
retry=(--repeat until-pass:2)

code_stages=true
[ "${KLADUS_SKIP_CODE_STAGES:-0}" = 1 ] && code_stages=false

if $code_stages; then
  # The release's own clang-format: 14 on Debian 12, 19 on Debian 13 (.clang-format keeps them
  # alike).
  echo "== house style, clang-format $(clang-format --version | grep -oE '[0-9]+\.[0-9.]+' | head -n 1)"
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
fi

echo "== Windows build, its tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs" "${retry[@]}"
bash scripts/check-reproducible.sh windows

echo "== optimised build and tests"
cmake --preset release -DKLADUS_WINDOWS_BUILD="$PWD/build/windows" >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs" "${retry[@]}"

if $code_stages; then
  echo "== sanitizer build and tests"
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs" "${retry[@]}"

  echo "== engine fuzzer, ${KLADUS_FUZZ_SECONDS:-60} s"
  bash scripts/fuzz.sh "${KLADUS_FUZZ_SECONDS:-60}"
else
  echo "== the house style, sanitizer build and fuzz run left out (KLADUS_SKIP_CODE_STAGES=1)"
fi

echo "== packaging"
bash scripts/check-packaging.sh build/release

echo "== browser build and tests"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs" "${retry[@]}"
bash scripts/check-reproducible.sh web
