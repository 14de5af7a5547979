#!/usr/bin/env bash
# MOZAIQ demo. With a display the editor opens in a window for the user;
# without one a scripted session paints a brick tile and a grass tile,
# builds a small wall in the map, saves the screen as a PNG and saves the
# tiles and the map.
# Usage: editor/demo.sh BIN-DIR OUT-DIR SAMPLES-DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
cd "$out"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && { [ -z "${DISPLAY:-}" ] || xdpyinfo >/dev/null 2>&1; }; then
  echo "MOZAIQ opens in a window: left button paints, right button picks;"
  echo "= and - choose a tile, F fills the map, f and m open the menus, Esc ends."
  echo "F12 saves a screenshot in $out"
  "$bin/mozaiq"
  exit 0
fi

# The middle of canvas cell (c, r) and of map view cell (c, r).
canvas() { echo "mouse $((8 + 7 * $1)) $((6 + 7 * $2))"; }
view() { echo "mouse $((151 + 8 * $1)) $((7 + 8 * $2))"; }
# A left-button drag over canvas cells (c1, r1)..(c2, r2) along a row or column.
paint() {
  local c=$1 r=$2
  canvas "$c" "$r"
  echo "down left"
  while [ "$c" -ne "$3" ] || [ "$r" -ne "$4" ]; do
    [ "$c" -lt "$3" ] && c=$((c + 1))
    [ "$r" -lt "$4" ] && r=$((r + 1))
    canvas "$c" "$r"
  done
  echo "up left"
}
# A left-button drag over map view row r from column c1 to c2.
place() {
  view "$2" "$1"
  echo "down left"
  for ((c = $2 + 1; c <= $3; c++)); do view "$c" "$1"; done
  echo "up left"
}

{
  echo "key Enter"
  echo "# tile 1, bricks: cleared to shade 1 with the right shade, mortar in shade 3"
  echo "key ="
  echo "mouse 70 20"
  echo "down right"
  echo "up right"
  echo "key x"
  paint 0 0 7 0
  paint 3 1 3 3
  paint 0 4 7 4
  paint 7 5 7 7
  echo "# tile 2, grass: shade 2 blades on shade 0"
  echo "key ="
  echo "mouse 70 40"
  echo "down left"
  echo "up left"
  paint 1 3 1 7
  paint 4 1 4 6
  paint 6 4 6 7
  echo "# the map: grass everywhere, a wall of bricks, sky above it"
  echo "key F"
  echo "key -"
  for row in 9 10 11; do place "$row" 4 15; done
  echo "key -"
  for row in 0 1 2 3 4 5 6 7 8; do place "$row" 0 19; done
  echo "# the brick tile in the canvas"
  echo "key ="
  echo "mouse 250 190"
  echo "wait 1600"
  echo "shot $out/mozaiq-demo.png"
  echo "# saved, so that nothing is left unsaved when Esc ends the editor"
  printf '%s\n' 'key f' 'key 2' 'type bricks.bin' 'key Enter' 'key 6' 'type wall.map' 'key Enter' 'key e'
  echo "key Esc"
} >demo-script.txt
rm -f BRICKS.BIN WALL.MAP

echo "--- MOZAIQ_INPUT=demo-script.txt mozaiq 1024"
MOZAIQ_INPUT=demo-script.txt "$bin/mozaiq" 1024
echo "Screen of the scripted session: $out/mozaiq-demo.png; its tiles and map: $out/BRICKS.BIN, $out/WALL.MAP"
