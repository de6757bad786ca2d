#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game.
# Any arguments go to the game (see `scripts/run.sh --help`).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
. "$root/scripts/build-tools.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
# shellcheck disable=SC2046
cmake -S "$root" -B "$root/build/release" $(configure_args "$root/build/release") -DCMAKE_BUILD_TYPE=Release \
  -DCONTRAIL_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target contrail -j "$jobs"
exec "$root/build/release/contrail" "$@"
