#!/usr/bin/env bash
# A real window under Xvfb, driven by xdotool: paint cells of two tiles,
# place tile 1 in the map with a drag, pick it back with the right button
# and place it once more, then check the screen through an F12 screenshot.
set -euo pipefail
bin=$(realpath "$1")

if [ "${2:-}" != inside ]; then
  for tool in Xvfb xvfb-run xdotool convert; do
    command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin" inside
fi

dir=$(mktemp -d)
editor=
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"

"$bin" </dev/null >out.txt 2>err.txt &
editor=$!
wid=$(timeout 20 xdotool search --sync --name '^MOZAIQ$' | head -n 1 || true)
if [ -z "$wid" ]; then
  echo "the editor window did not appear" >&2
  cat err.txt >&2
  exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null || true
geometry=$(xdotool getwindowgeometry --shell "$wid")
width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
scale=$((width / 320 < height / 200 ? width / 320 : height / 200))
left=$(((width - 320 * scale) / 2))
top=$(((height - 200 * scale) / 2))

step() { sleep 0.15; }
# The pointer to the middle of screen pixel (x, y).
point() {
  xdotool mousemove --window "$wid" $((left + $1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))
  step
}
press() { xdotool mousedown "$1"; step; }
release() { xdotool mouseup "$1"; step; }
click() { point "$1" "$2"; press "$3"; release "$3"; }
key() { xdotool key "$1"; step; }
# The middle of canvas cell (c, r) and of map view cell (c, r).
canvas() { echo $((8 + 7 * $1)) $((6 + 7 * $2)); }
view() { echo $((151 + 8 * $1)) $((7 + 8 * $2)); }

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
point 250 190
key F12
for _ in $(seq 50); do [ -f mozaiq-001.png ] && break; sleep 0.1; done
key Escape
status=0
wait "$editor" || status=$?
editor=
if [ "$status" -ne 0 ]; then
  echo "editor ended with status $status" >&2
  cat err.txt >&2
  exit 1
fi

convert mozaiq-001.png -depth 8 rgb:screen.rgb
failures=0
# The colour of palette entry (r, g, b) in 6 bits, as the window shows it.
rgb6() { printf '%d %d %d' $((($1 << 2) | ($1 >> 4))) $((($2 << 2) | ($2 >> 4))) $((($3 << 2) | ($3 >> 4))); }
shade0=$(rgb6 49 49 44)
shade1=$(rgb6 38 36 36)
shade3=$(rgb6 17 16 18)
expect() {
  local x=$1 y=$2 what=$3 colour=$4 actual
  actual=$(od -An -tu1 -j $(((y * 320 + x) * 3)) -N 3 screen.rgb | xargs)
  if [ "$actual" != "$colour" ]; then
    echo "($x, $y) $what: $actual instead of $colour" >&2
    failures=$((failures + 1))
  fi
}
# Canvas: tile 0 is selected at the end.
for c in 2 3 4; do
  read -r x y < <(canvas "$c" 2)
  expect "$x" "$y" "canvas cell ($c, 2)" "$shade3"
done
read -r x y < <(canvas 5 5)
expect "$x" "$y" "canvas cell (5, 5)" "$shade1"
read -r x y < <(canvas 1 2)
expect "$x" "$y" "canvas cell (1, 2)" "$shade0"
# Tile set area: tile 0 at (6, 66), tile 1 at (14, 66).
expect 9 68 "tile 0 pixel (3, 2)" "$shade3"
expect 11 71 "tile 0 pixel (5, 5)" "$shade1"
expect 18 70 "tile 1 pixel (4, 4)" "$shade1"
# Map view: tile 1 in cells (0, 0)..(2, 0), tile 0 elsewhere.
for c in 0 1 2; do
  expect $((148 + 8 * c + 4)) 8 "map cell ($c, 0) pixel (4, 4)" "$shade1"
  expect $((148 + 8 * c + 3)) 6 "map cell ($c, 0) pixel (3, 2)" "$shade0"
done
expect $((148 + 24 + 3)) 6 "map cell (3, 0) pixel (3, 2)" "$shade3"
expect $((148 + 40 + 3)) $((4 + 40 + 2)) "map cell (5, 5) pixel (3, 2)" "$shade0"
expect $((148 + 40 + 4)) $((4 + 40 + 4)) "map cell (5, 5) pixel (4, 4)" "$shade1"
expect $((148 + 48 + 3)) $((4 + 40 + 2)) "map cell (6, 5) pixel (3, 2)" "$shade3"
[ "$failures" -eq 0 ] || exit 1
echo "window session checked"
