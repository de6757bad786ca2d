#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the release build and
# in a build with the address and undefined-behaviour sanitizers. Render tests draw
# off-screen, so no display is needed. Warnings are errors in both; Ninja and ccache are used
# when installed.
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

echo "== sanitizer build (address, undefined)"
# shellcheck disable=SC2046
cmake -S "$root" -B "$root/build/asan" $(configure_args "$root/build/asan") -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCONTRAIL_SANITIZE=ON -DCONTRAIL_BENCH=OFF -DCONTRAIL_WERROR=ON >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
(cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")
