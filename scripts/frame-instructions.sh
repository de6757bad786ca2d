#!/bin/bash
# Instructions per headless 4 v 4 frame, by callgrind: the difference between a 40 s and a
# 20 s battle of the same seed, over the 1200 frames between them.
# usage: scripts/frame-instructions.sh [path/to/contrail]
set -euo pipefail
BIN=${1:-build/release/contrail}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
for S in 20 40; do
  mkdir -p "$DIR/data$S"
  valgrind --tool=callgrind --callgrind-out-file="$DIR/cg.$S" "$BIN" --headless --data-dir "$DIR/data$S" \
    --battle altitude --allies 4 --enemies 4 --goals 1000 --seed 1 --seconds $S >/dev/null 2>&1 &
done
wait
A=$(grep -m1 '^summary:' "$DIR/cg.20" | awk '{print $2}')
B=$(grep -m1 '^summary:' "$DIR/cg.40" | awk '{print $2}')
echo "instructions per frame: $(( (B - A) / 1200 ))"
