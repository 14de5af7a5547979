#!/usr/bin/env bash
# Runs the README's batch Makefile with make -j on a folder of two PNGs of
# the SNES screen size, the built programs found on the PATH (and named), and
# checks the files it makes: the SNES picture as drawn, the Game Boy map of
# 20x18 tiles.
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
# Colours of 0 and 255 only, which the SNES's 5 bits keep exactly.
convert -size 256x224 xc:white +antialias -fill black -draw 'circle 128,112 128,40' \
  -fill red -draw 'rectangle 0,0 40,30' -depth 8 art/ball.png
convert -size 256x224 xc:blue -fill yellow -draw 'rectangle 60,50 200,170' \
  -fill '#00ffff' -draw 'rectangle 100,90 150,130' -depth 8 art/box.png

PATH="$bin:$PATH" make -s -j 4 >make.log 2>&1 || { echo "FAIL: make -j: $(cat make.log)"; exit 1; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
[ -s make.log ] && fail "make wrote: $(cat make.log)"
for name in ball box; do
  for file in "snes/$name.MAP" "snes/$name.COL" "snes/$name.SET" "gb/$name.chr" "gb/$name.map"; do
    [ -s "$file" ] || fail "$file was not made"
  done
  [ "$(stat -c %s "snes/$name.MAP")" = 2048 ] || fail "snes/$name.MAP is not 2048 bytes"
  [ "$(stat -c %s "snes/$name.COL")" = 32 ] || fail "snes/$name.COL is not 16 colours"
  [ "$(stat -c %s "gb/$name.map")" = 360 ] || fail "gb/$name.map is not 20x18 tiles"
  "$bin/karvel-preview" "snes/$name.MAP" "snes/$name.SET" "snes/$name.COL" snes.png &&
    [ "$(compare -metric AE "art/$name.png" \( snes.png -crop 256x224+0+0 \) null: 2>&1)" = 0 ] ||
    fail "snes/$name: the SNES does not show art/$name.png"
done
# Nothing left to do the second time.
PATH="$bin:$PATH" make -q || fail "a second make would run again"
# The programs named instead of found on the PATH give the same files.
mkdir named && cp -r Makefile art named/
make -s -j 4 -C named KARVEL="$bin/karvel" QUADTONE="$bin/quadtone" >make.log 2>&1 ||
  fail "make with the programs named: $(cat make.log)"
for file in snes/ball.SET snes/box.MAP gb/ball.chr gb/box.map; do
  cmp -s "$file" "named/$file" || fail "named/$file differs from $file"
done
[ "$failures" -eq 0 ] || exit 1
echo "the batch example converts the folder"
