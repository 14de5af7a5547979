#!/usr/bin/env bash
# A real window under Xvfb, driven by xdotool: paint three canvas cells,
# save the tile set through the file menu under a typed name, erase the
# cells with the right button, load the file back, and check the screen
# after the erase and after the load through F12 screenshots.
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

# Under LeakSanitizer the window run leaves out leak checking: the display
# libraries leak at start-up without symbols a suppression could name. The
# scripted menu runs are checked in full.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$bin" </dev/null >out.txt 2>err.txt &
editor=$!
wid=$(timeout 20 xdotool search --sync --name '^MOZAIQ$' | head -n 1)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
geometry=$(xdotool getwindowgeometry --shell "$wid")
width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
scale=$((width / 320 < height / 200 ? width / 320 : height / 200))
left=$(((width - 320 * scale) / 2))
top=$(((height - 200 * scale) / 2))

step() { sleep 0.15; }
point() {
  xdotool mousemove --window "$wid" $((left + $1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))
  step
}
press() { xdotool mousedown "$1"; step; }
release() { xdotool mouseup "$1"; step; }
key() { xdotool key "$1"; step; }
type_text() { xdotool type --delay 80 "$1"; step; }
canvas() { echo $((8 + 7 * $1)) $((6 + 7 * $2)); }
# A drag with button $1 over canvas cells (2, 2)..(4, 2) of tile 0.
drag_row() {
  point $(canvas 2 2)
  press "$1"
  point $(canvas 3 2)
  point $(canvas 4 2)
  release "$1"
}
shot() {
  point 250 190
  key F12
  for _ in $(seq 50); do [ -f "$1" ] && break; sleep 0.1; done
  [ -f "$1" ] || { echo "no screenshot $1" >&2; exit 1; }
}

drag_row 1
key f
key 2
type_text paint.bin
key Return
key e
drag_row 3
shot mozaiq-001.png
key f
key 1
type_text paint.bin
key Return
key e
shot mozaiq-002.png
key Escape
status=0
wait "$editor" || status=$?
editor=
if [ "$status" -ne 0 ]; then
  echo "editor ended with status $status" >&2
  cat err.txt >&2
  exit 1
fi

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}
# The saved file: tile 0 row 2 has pixels 2..4 in shade 3, both bytes 0x38.
[ -f PAINT.BIN ] || fail "no PAINT.BIN among: $(ls)"
if [ -f PAINT.BIN ]; then
  { head -c 4 /dev/zero; printf '\070\070'; head -c 4090 /dev/zero; } >expected.bin
  cmp -s PAINT.BIN expected.bin || fail "PAINT.BIN: $(od -An -tx1 -N 16 PAINT.BIN)"
fi

rgb6() { printf '%d %d %d' $((($1 << 2) | ($1 >> 4))) $((($2 << 2) | ($2 >> 4))) $((($3 << 2) | ($3 >> 4))); }
shade0=$(rgb6 49 49 44)
shade3=$(rgb6 17 16 18)
expect() {
  local file=$1 x=$2 y=$3 what=$4 colour=$5 actual
  actual=$(od -An -tu1 -j $(((y * 320 + x) * 3)) -N 3 "$file" | xargs)
  [ "$actual" = "$colour" ] || fail "$file ($x, $y) $what: $actual instead of $colour"
}
convert mozaiq-001.png -depth 8 rgb:erased.rgb
convert mozaiq-002.png -depth 8 rgb:loaded.rgb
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
