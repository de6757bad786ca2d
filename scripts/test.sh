#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the release build and
# in a build with the address, leak and undefined-behaviour sanitizers. Render tests draw
# off-screen, so no display is needed. Warnings are errors in both; Ninja and ccache are used
# when installed. When clang is installed the data readers' fuzz targets are built too and
# each runs for CONTRAIL_FUZZ_SECONDS (default 30 s, 10 s on machines with fewer than four
# cores) from its seed corpus in tests/fuzz/corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
. "$root/scripts/build-tools.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
export SDL_VIDEODRIVER=offscreen ALSOFT_LOGLEVEL=0 XR_LOADER_DEBUG=none

echo "== release build"
# shellcheck disable=SC2046
cmake -S "$root" -B "$root/build/release" $(configure_args "$root/build/release") -DCMAKE_BUILD_TYPE=Release \
  -DCONTRAIL_WERROR=ON >/dev/null
cmake --build "$root/build/release" -j "$jobs"
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build (address, leak, undefined)"
# shellcheck disable=SC2046
cmake -S "$root" -B "$root/build/asan" $(configure_args "$root/build/asan") -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCONTRAIL_SANITIZE=ON -DCONTRAIL_BENCH=OFF -DCONTRAIL_WERROR=ON >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
# Leaks are checked everywhere but in the tests that draw through the GL driver: its own
# allocations sit in a module unloaded before the report, which LeakSanitizer can neither
# name nor suppress.
gl_tests='^(Render|OpenXrSession)'
(cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -E "$gl_tests")
(cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -R "$gl_tests")


clang="$(command -v clang++ || command -v clang++-14 || true)"
if [ -n "$clang" ]; then
  echo "== fuzz targets (libFuzzer, $clang)"
  # shellcheck disable=SC2046
  cmake -S "$root" -B "$root/build/fuzz" $(configure_args "$root/build/fuzz") -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONTRAIL_FUZZ=ON -DCONTRAIL_BENCH=OFF \
    -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_C_COMPILER="${clang/clang++/clang}" >/dev/null
  cmake --build "$root/build/fuzz" -j "$jobs" --target fuzz
  seconds="${CONTRAIL_FUZZ_SECONDS:-$([ "$jobs" -ge 4 ] && echo 30 || echo 10)}"
  for target in prefs catalogue input_script mixer settings; do
    # A working corpus of its own: the seeds in the repository stay as they are.
    corpus="$root/build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    (cd "$root/build/fuzz" && ASAN_OPTIONS=detect_leaks=1 "./tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
      -print_final_stats=1 "$corpus" "$root/tests/fuzz/corpus/$target" 2>&1 | grep -E "^stat::number_of_executed_units|ERROR|SUMMARY" \
      | sed "s/^/fuzz_$target: /"; exit "${PIPESTATUS[0]}")
  done
else
  echo "== fuzz targets skipped: clang++ is not installed"
fi
