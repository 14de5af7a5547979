#!/usr/bin/env bash
# The README's way from QUADTONE to MOZAIQ and back: its two blocks run
# with the built programs, QUADTONE and MOZAIQ driven by input scripts; the
# tiles and the map MOZAIQ saves come back byte for byte as QUADTONE wrote
# them.
# Usage: e2e_quadtone_round_trip.sh SOURCE_DIR BIN_DIR
set -uo pipefail
src=$1
bin=$(cd "$2" && pwd)
. "$src/tests/readme_block.sh"
command -v convert >/dev/null || { echo "skipped: convert is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_STATE_HOME="$work/state"
convert -size 160x144 xc:white -fill black -draw 'circle 80,72 80,24' \
  -fill gray -draw 'rectangle 8,8 52,40' -fill '#606060' -draw 'polygon 100,140 150,90 160,144' \
  +dither -colors 256 -type Palette -set colorspace sRGB PCX:art.pcx
# Keep the region, a key, no dither, keep the shade ranges.
printf '%s\n' 'key Enter' 'key Space' 'key n' 'key Enter' >quadtone.keys
export QUADTONE_INPUT=$work/quadtone.keys

# QUADTONE's own files, for the comparison and the number of tiles.
mkdir first
(cd first && "$bin/quadtone" o b ../art.pcx tiles.gb map.bin >log) || { echo "FAIL: quadtone"; exit 1; }
tiles=$(($(stat -c %s first/tiles.gb) / 16))
[ "$tiles" -ge 2 ] && [ "$tiles" -le 256 ] || { echo "FAIL: $tiles tiles"; exit 1; }

# The editor: the last tile selected, the tiles saved with "@" over
# tiles.bin, the map with "6" over map.bin, then Esc.
{
  echo 'key Enter'
  for ((t = 1; t < tiles; t++)); do echo 'key ='; done
  printf '%s\n' 'key f' 'key @' 'type tiles.bin' 'key Enter' 'key Y' \
    'key 6' 'type map.bin' 'key Enter' 'key Y' 'key e' 'key Esc'
} >mozaiq.script
export MOZAIQ_INPUT=$work/mozaiq.script

mkdir trip
for block in quadtone-to-mozaiq mozaiq-to-quadtone; do
  (cd trip && cp ../art.pcx . && PATH="$bin:$PATH" bash -e -c "$(readme_block "$src/README.md" "$block")" \
    >>log 2>>err) || { echo "FAIL: block $block: $(cat trip/err)"; exit 1; }
done
failures=0
for file in tiles.gb map.bin; do
  cmp -s "first/$file" "trip/$file" || { echo "FAIL: $file did not come back"; failures=$((failures + 1)); }
done
[ -s trip/err ] && { echo "FAIL: standard error: $(cat trip/err)"; failures=$((failures + 1)); }
[ -e "$XDG_STATE_HOME/mozaiq" ] && { echo "FAIL: a session was kept"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "QUADTONE's $tiles tiles and its map come back byte for byte"
