#!/usr/bin/env bash
# Runs the README's batch Makefile on a folder of two small PNGs with the
# built programs on the PATH, and checks the files it makes.
# Usage: batch_example.sh SOURCE_DIR BIN_DIR
set -uo pipefail
src=$1
bin=$(cd "$2" && pwd)
. "$src/tests/readme_block.sh"
command -v convert >/dev/null || { echo "skipped: convert is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
readme_block "$src/README.md" batch-makefile >Makefile
mkdir art
convert -size 64x48 xc:white -fill black -draw 'circle 32,24 32,8' -depth 8 art/ball.png
convert -size 80x40 gradient:navy-orange -depth 8 art/sky.png

PATH="$bin:$PATH" make -s >make.log 2>&1 || { echo "FAIL: make: $(cat make.log)"; exit 1; }
failures=0
for name in ball sky; do
  for file in "snes/$name.MAP" "snes/$name.COL" "snes/$name.SET" "gb/$name.chr" "gb/$name.map"; do
    [ -s "$file" ] || { echo "FAIL: $file was not made"; failures=$((failures + 1)); }
  done
  [ "$(stat -c %s "snes/$name.MAP")" = 2048 ] || { echo "FAIL: snes/$name.MAP"; failures=$((failures + 1)); }
  [ "$(stat -c %s "gb/$name.map")" = 360 ] || { echo "FAIL: gb/$name.map"; failures=$((failures + 1)); }
done
# Nothing left to do the second time.
PATH="$bin:$PATH" make -q || { echo "FAIL: a second make would run again"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "the batch example converts the folder"
