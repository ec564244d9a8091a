#!/usr/bin/env bash
# The benchmark command: frame-path medians with their ratios to one frame memcpy (on Linux, then
# the Windows build under Wine), then the whole program's start-up, memory and idle CPU, its
# key-to-screen times, a drop's frames and its CPU under keys, each beside a bare Qt window; then
# the rules fuzzer's pace; then the browser build's frame path under Node and its page in
# Chromium beside a bare page.
set -euo pipefail
build=${1:-build/release}
# Outside a desktop session Qt warns that it has no runtime directory: lend it a private one.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
QT_QPA_PLATFORM=offscreen "$build/bench/kladus_frame_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true
echo
# The same scenes on the Windows platform layer, under Wine, three times: on a machine shared with
# other work one run's busy frame wandered from 4.7 x to 5.8 x a frame memcpy.
echo "Windows build, under Wine:"
windows=build/windows
for run in 1 2 3; do
  echo "run $run of 3"
  env WINEPREFIX="$PWD/$windows/wine" WINEDEBUG=-all /usr/lib/wine/wine64 \
    "$windows/bench/kladus_frame_bench.exe" </dev/null
done
echo
# A round takes a fraction of a second; on this shared machine the first-frame ratio of 15 rounds
# wandered from 1.11 x to 1.36 x between runs, that of 61 rounds from 1.19 x to 1.22 x.
"$build/bench/kladus_startup_probe" --rounds 61 --idle-seconds 10 "$build/app/kladus" "$build/bench/kladus_bare_window"
echo
"$build/bench/kladus_input_probe" --rounds 400 "$build/app/kladus" "$build/bench/kladus_bare_window"
echo
# The Windows program under Wine beside a bare Windows window, the same probes; keys under a
# window manager, from which alone Wine takes the input focus. Each probe's X server gets a Wine
# server of its own: Wine's desktop serves the display it was started on.
echo "Windows build, under Wine:"
wine_server() { WINEPREFIX="$PWD/$windows/wine" wineserver "$@" 2>/dev/null || true; }
wine_server -k
"$build/bench/kladus_startup_probe" --rounds 61 --idle-seconds 10 "$windows/bench/kladus-under-wine" \
  "$windows/bench/kladus_bare_window-under-wine"
wine_server -k
echo
"$build/bench/kladus_input_probe" --rounds 200 --window-manager "$windows/bench/kladus-under-wine" \
  "$windows/bench/kladus_bare_window-under-wine"
wine_server -k
echo
# The rules fuzzer's pace on one core under ASan and UBSan, over the seed corpus.
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz >/dev/null
corpus=$(mktemp -d)
QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  build/fuzz/fuzz/kladus_rules_fuzzer -max_total_time=20 -print_final_stats=1 "$corpus" fuzz/corpus 2>&1 |
  sed -n 's/^stat::average_exec_per_sec: */rules fuzzer, inputs a second on one core: /p'
rm -rf "$corpus"
echo
# The browser build (build/web): the same scenes under Node, then the page beside a bare page.
echo "Browser build, under Node and in headless Chromium:"
node --no-experimental-fetch build/web/bench/kladus_frame_bench.js
node bench/web/page-bench.js --loads 11 --inputs 100
