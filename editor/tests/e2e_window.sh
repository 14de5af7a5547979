#!/usr/bin/env bash
# A real window under Xvfb, driven by xdotool: paint cells of two tiles,
# place tile 1 in the map with a drag, pick it back with the right button
# and place it once more, then check the screen through an F12 screenshot.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/window_session.sh"

# Tile 0: a left drag over canvas cells (2, 2)..(4, 2), then cell (5, 5) in
# shade 1 chosen on the shade selector.
point $(canvas 2 2)
press 1
point $(canvas 3 2)
point $(canvas 4 2)
release 1
click 70 18 1
click $(canvas 5 5) 1
# Tile 1: cell (4, 4) in shade 1, then a drag over map cells (0, 0)..(2, 0).
key equal
click $(canvas 4 4) 1
point $(view 0 0)
press 1
point $(view 1 0)
point $(view 2 0)
release 1
# Tile 2 selected, then tile 1 picked from map cell (1, 0) and placed at
# map cell (5, 5); tile 0 selected at the end.
key equal
click $(view 1 0) 3
click $(view 5 5) 1
key minus
shot mozaiq-001.png screen.rgb
quit_editor

# Canvas: tile 0 is selected at the end.
for c in 2 3 4; do
  read -r x y < <(canvas "$c" 2)
  expect screen.rgb "$x" "$y" "canvas cell ($c, 2)" "$shade3"
done
read -r x y < <(canvas 5 5)
expect screen.rgb "$x" "$y" "canvas cell (5, 5)" "$shade1"
read -r x y < <(canvas 1 2)
expect screen.rgb "$x" "$y" "canvas cell (1, 2)" "$shade0"
# Tile set area: tile 0 at (6, 66), tile 1 at (14, 66).
expect screen.rgb 9 68 "tile 0 pixel (3, 2)" "$shade3"
expect screen.rgb 11 71 "tile 0 pixel (5, 5)" "$shade1"
expect screen.rgb 18 70 "tile 1 pixel (4, 4)" "$shade1"
# Map view: tile 1 in cells (0, 0)..(2, 0), tile 0 elsewhere.
for c in 0 1 2; do
  expect screen.rgb $((148 + 8 * c + 4)) 8 "map cell ($c, 0) pixel (4, 4)" "$shade1"
  expect screen.rgb $((148 + 8 * c + 3)) 6 "map cell ($c, 0) pixel (3, 2)" "$shade0"
done
expect screen.rgb $((148 + 24 + 3)) 6 "map cell (3, 0) pixel (3, 2)" "$shade3"
expect screen.rgb $((148 + 40 + 3)) $((4 + 40 + 2)) "map cell (5, 5) pixel (3, 2)" "$shade0"
expect screen.rgb $((148 + 40 + 4)) $((4 + 40 + 4)) "map cell (5, 5) pixel (4, 4)" "$shade1"
expect screen.rgb $((148 + 48 + 3)) $((4 + 40 + 2)) "map cell (6, 5) pixel (3, 2)" "$shade3"
[ "$failures" -eq 0 ] || exit 1
echo "window session checked"
