# Shared by the editor's window sessions: sourced by a script that was run
# as `script MOZAIQ-BINARY`. Re-runs the script under its own Xvfb, starts
# the editor in a fresh folder, and gives xdotool steps in screen pixels.
# shellcheck shell=bash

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
# Unsaved work the session leaves is kept in its own folder.
export XDG_STATE_HOME="$dir/state"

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

# Long enough for the editor to make a pass between two events even on a
# loaded machine: pointer moves in one pass are seen only at the last place.
step() { sleep 0.25; }
# The pointer to the middle of screen pixel (x, y).
point() {
  xdotool mousemove --window "$wid" $((left + $1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))
  step
}
press() { xdotool mousedown "$1"; step; }
release() { xdotool mouseup "$1"; step; }
click() { point "$1" "$2"; press "$3"; release "$3"; }
key() { xdotool key "$1"; step; }
type_text() { xdotool type --delay 80 "$1"; step; }
# The middle of canvas cell (c, r) and of map view cell (c, r).
canvas() { echo $((8 + 7 * $1)) $((6 + 7 * $2)); }
view() { echo $((151 + 8 * $1)) $((7 + 8 * $2)); }

# An F12 screenshot under the name the window gives it, turned into raw RGB
# in $2; the pointer is moved off the areas the sessions check.
shot() {
  point 250 190
  key F12
  for _ in $(seq 50); do [ -f "$1" ] && break; sleep 0.1; done
  [ -f "$1" ] || { echo "no screenshot $1" >&2; exit 1; }
  convert "$1" -depth 8 "rgb:$2"
}

# Escape ends the editor, which must then exit with status 0.
quit_editor() {
  key Escape
  local status=0
  wait "$editor" || status=$?
  editor=
  if [ "$status" -ne 0 ]; then
    echo "editor ended with status $status" >&2
    cat err.txt >&2
    exit 1
  fi
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}
# The colour of palette entry (r, g, b) in 6 bits, as the window shows it.
rgb6() { printf '%d %d %d' $((($1 << 2) | ($1 >> 4))) $((($2 << 2) | ($2 >> 4))) $((($3 << 2) | ($3 >> 4))); }
shade0=$(rgb6 49 49 44)
shade1=$(rgb6 38 36 36)
shade3=$(rgb6 17 16 18)
# Pixel (x, y) of raw RGB screen $1 must have colour $5; $4 names it.
expect() {
  local file=$1 x=$2 y=$3 what=$4 colour=$5 actual
  actual=$(od -An -tu1 -j $(((y * 320 + x) * 3)) -N 3 "$file" | xargs)
  [ "$actual" = "$colour" ] || fail "$file ($x, $y) $what: $actual instead of $colour"
}
