#!/usr/bin/env bash
# The test command, from nothing on Debian 12: installs what is missing, then runs every test: the
# Windows build's tests under Wine, the optimised build (with each benchmark smoke-run once, and
# its end-to-end tests playing the Windows program too), the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzz run over the engine, the
# packaging checks, and the browser build (its engine and drawing tests under Node, the page in
# Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)

echo "== house style"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== Windows build, its tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"

echo "== optimised build and tests"
cmake --preset release -DKLADUS_WINDOWS_BUILD="$PWD/build/windows" >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== engine fuzzer, ${KLADUS_FUZZ_SECONDS:-60} s"
bash scripts/fuzz.sh "${KLADUS_FUZZ_SECONDS:-60}"

echo "== packaging"
bash scripts/check-packaging.sh build/release

echo "== browser build and tests"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"
