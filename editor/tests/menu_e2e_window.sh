#!/usr/bin/env bash
# A real window under Xvfb, driven by xdotool: paint three canvas cells,
# save the tile set through the file menu under a typed name, erase the
# cells with the right button, load the file back, and check the screen
# after the erase and after the load through F12 screenshots.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/window_session.sh"

# A drag with button $1 over canvas cells (2, 2)..(4, 2) of tile 0.
drag_row() {
  point $(canvas 2 2)
  press "$1"
  point $(canvas 3 2)
  point $(canvas 4 2)
  release "$1"
}

drag_row 1
key f
key 2
type_text paint.bin
key Return
key e
drag_row 3
shot mozaiq-001.png erased.rgb
key f
key 1
type_text paint.bin
key Return
key e
shot mozaiq-002.png loaded.rgb
quit_editor

# The saved file: tile 0 row 2 has pixels 2..4 in shade 3, both bytes 0x38.
[ -f PAINT.BIN ] || fail "no PAINT.BIN among: $(ls)"
if [ -f PAINT.BIN ]; then
  { head -c 4 /dev/zero; printf '\070\070'; head -c 4090 /dev/zero; } >expected.bin
  cmp -s PAINT.BIN expected.bin || fail "PAINT.BIN: $(od -An -tx1 -N 16 PAINT.BIN)"
fi

for c in 2 3 4; do
  read -r x y < <(canvas "$c" 2)
  expect erased.rgb "$x" "$y" "canvas cell ($c, 2) after the erase" "$shade0"
  expect loaded.rgb "$x" "$y" "canvas cell ($c, 2) after the load" "$shade3"
  expect erased.rgb $((6 + c)) 68 "tile 0 pixel ($c, 2) after the erase" "$shade0"
  expect loaded.rgb $((6 + c)) 68 "tile 0 pixel ($c, 2) after the load" "$shade3"
  # Every map cell shows tile 0.
  expect loaded.rgb $((148 + c)) 6 "map cell (0, 0) pixel ($c, 2) after the load" "$shade3"
done
read -r x y < <(canvas 1 2)
expect loaded.rgb "$x" "$y" "canvas cell (1, 2) after the load" "$shade0"
[ "$failures" -eq 0 ] || exit 1
echo "window menu session checked"
