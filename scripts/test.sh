#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the release build and
# in a build with the address and undefined-behaviour sanitizers. Render tests draw
# off-screen, so no display is needed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
export SDL_VIDEODRIVER=offscreen ALSOFT_LOGLEVEL=0 XR_LOADER_DEBUG=none

echo "== release build"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$jobs"
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build (address, undefined)"
cmake -S "$root" -B "$root/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONTRAIL_SANITIZE=ON -DCONTRAIL_BENCH=OFF >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
(cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")
