#!/usr/bin/env bash
# A scripted run of the built editor: paint tile 0 with a drag, paint tile 1
# and drag it over three map cells, then check the screen dumps pixel by
# pixel and the exit status of Escape.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/script" <<SCRIPT
key Enter
# tile 0: canvas cells (2, 2)..(4, 2) in shade 3
mouse 22 20
down left
mouse 29 20
mouse 36 20
up left
# tile 1: canvas cell (4, 4), then map cells (0, 0)..(2, 0)
key =
mouse 36 34
down left
up left
mouse 151 7
down left
mouse 159 7
mouse 167 7
up left
mouse 250 190
# the blink shows the selection box again within 1500 passes
wait 1600
dump $dir/painted.dump
# "h" hides the selection box; Escape ends the editor
key h
dump $dir/hidden.dump
key Esc
SCRIPT

status=0
MOZAIQ_INPUT="$dir/script" "$bin" >/dev/null 2>"$dir/err" </dev/null || status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status" >&2
  cat "$dir/err" >&2
  exit 1
fi

failures=0
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
expect() {
  local file=$1 x=$2 y=$3 what=$4 index=$5 actual
  actual=$(byte "$dir/$file" $((y * 320 + x)))
  if [ "$actual" != "$index" ]; then
    echo "$file ($x, $y) $what: index $actual instead of $index" >&2
    failures=$((failures + 1))
  fi
}

[ "$(stat -c %s "$dir/painted.dump")" -eq 64768 ] || { echo "dump size" >&2; exit 1; }
# The palette after the pixels: entry 19 is shade 3.
[ "$(od -An -tu1 -j $((64000 + 19 * 3)) -N 3 "$dir/painted.dump" | xargs)" = "17 16 18" ] ||
  { echo "palette entry 19" >&2; exit 1; }

# Canvas of tile 1, the selected tile.
expect painted.dump 36 34 "canvas cell (4, 4)" 19
expect painted.dump 22 20 "canvas cell (2, 2)" 16
expect painted.dump 33 20 "grid line" 22
# Tile set area and selection box around tile 1.
expect painted.dump 8 68 "tile 0 pixel (2, 2)" 19
expect painted.dump 10 68 "tile 0 pixel (4, 2)" 19
expect painted.dump 11 68 "tile 0 pixel (5, 2)" 16
expect painted.dump 18 70 "tile 1 pixel (4, 4)" 19
expect painted.dump 13 65 "box corner" 21
expect hidden.dump 13 65 "frame under the hidden box" 22
# Map view: tile 1 in cells (0, 0)..(2, 0), tile 0 beside them.
for c in 0 1 2; do
  expect painted.dump $((152 + 8 * c)) 8 "map cell ($c, 0)" 19
  expect painted.dump $((150 + 8 * c)) 6 "map cell ($c, 0)" 16
done
expect painted.dump 174 6 "map cell (3, 0)" 19
expect painted.dump 147 60 "map frame" 22
# The pointer ORed over the background at (250, 190).
expect painted.dump 250 190 "pointer" $((15 | 20))
expect painted.dump 251 196 "pointer shadow" $((9 | 20))
[ "$failures" -eq 0 ]
