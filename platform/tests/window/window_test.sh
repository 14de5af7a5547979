#!/usr/bin/env bash
# Drives the window probe in a real SDL2 window under Xvfb with xdotool and
# checks the DOS key text and mouse states it logs.
# Usage: window_test.sh PROBE
set -uo pipefail
probe=$(realpath "$1")

for tool in Xvfb xdotool pngtopnm import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
shallow_pid=
probe_pid=
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$shallow_pid" ] && kill "$shallow_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log")
xvfb_pid=$!
read -r -t 20 display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cd "$work"
"$probe" window >log 2>err &
probe_pid=$!

window=$(timeout 20 xdotool search --sync --name "window probe" | head -n 1)
[ -n "$window" ] || { echo "the probe window did not appear"; cat err; exit 1; }
xdotool windowfocus --sync "$window"

# Waits until LINE is logged after the lines already matched.
matched=0
expect() {
  local line=$1 found
  for _ in $(seq 100); do
    found=$(tail -n +"$((matched + 1))" log | grep -nxF -m 1 -- "$line" | cut -d: -f1)
    if [ -n "$found" ]; then
      matched=$((matched + found))
      return 0
    fi
    sleep 0.05
  done
  fail "expected \"$line\" after line $matched; log:"
  sed 's/^/  /' log
  return 1
}

expect "reset 65535"

# xdotool key names and the DOS key text the program must receive; typed
# characters beyond ASCII as their code page 437 codes.
keys=(
  "a|key 97"
  "shift+a|key 65"
  "shift+1|key 33"
  "equal|key 61"
  "shift+equal|key 43"
  "space|key 32"
  "eacute|key 130"
  "sterling|key 156"
  "shift+udiaeresis|key 154"
  "ctrl+a|key 1"
  "ctrl+z|key 26"
  "Return|key 13"
  "Escape|key 27"
  "BackSpace|key 8"
  "Tab|key 9"
  "Up|key 0 72"
  "Down|key 0 80"
  "Left|key 0 75"
  "Right|key 0 77"
  "Home|key 0 71"
  "End|key 0 79"
  "Prior|key 0 73"
  "Next|key 0 81"
  "Insert|key 0 82"
  "Delete|key 0 83"
  "ctrl+Home|key 0 119"
  "ctrl+End|key 0 117"
  "F1|key 0 59"
  "F5|key 0 63"
  "F10|key 0 68"
  "KP_Up|key 0 72"
)
for entry in "${keys[@]}"; do
  xdotool key "${entry%%|*}"
  expect "${entry#*|}" || break
done
# A character without a code page 437 code (þ, which Latin-1 has) is dropped.
xdotool key thorn b
if expect "key 98"; then
  [ "$(sed -n "$((matched - 1))p" log)" = "key 0 72" ] || fail "þ reached the program"
fi

# The window shows what was drawn: the marks drawn before the first frame,
# then each column drawn later, at 3 times, and nothing where nothing was.
window_pixel() {
  import -window "$window" -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 -v | xargs
}
shows() {
  local x=$1 y=$2 want=$3 got
  for _ in $(seq 40); do
    got=$(window_pixel "$x" "$y")
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "window pixel ($x, $y) shows \"$got\", not \"$want\""
}
shows 16 16 "170 0 0"
for n in 0 1; do
  xdotool key d
  expect "key 100"
  shows $((3 * (100 + n) + 1)) $((3 * 30 + 1)) "0 170 0"
done
shows $((3 * 100 + 1)) $((3 * 19 + 1)) "0 0 0"
shows $((3 * 102 + 1)) $((3 * 30 + 1)) "0 0 0"

# Scale 3: window pixel (300, 150) is screen pixel (100, 50).
xdotool mousemove --window "$window" 300 150
expect "mouse 100 50 0"
xdotool mousedown 1
expect "mouse 100 50 1"
xdotool mousedown 3
expect "mouse 100 50 3"
xdotool mouseup 1
expect "mouse 100 50 2"
xdotool mouseup 3
expect "mouse 100 50 0"
# A click shorter than one poll is still seen.
xdotool click 1
expect "mouse 100 50 1"
expect "mouse 100 50 0"
xdotool mousemove --window "$window" 959 599
expect "mouse 319 199 0"

# Scale 2 after a resize to 640x400, then bars of 30 pixels each side at 700x400.
xdotool windowsize "$window" 640 400
xdotool mousemove --window "$window" 300 150
expect "mouse 150 75 0"
xdotool windowsize "$window" 700 400
xdotool mousemove --window "$window" 332 153
expect "mouse 151 76 0"
shows $((30 + 2 * 101)) $((2 * 30)) "0 170 0"
shows 10 100 "0 0 0"
xdotool mousemove --window "$window" 5 10
expect "mouse 0 5 0"
xdotool click 3
expect "mouse 0 5 2"
expect "mouse 0 5 0"

# F12 saves the screen as a PNG and is not passed on.
xdotool key F12 q
expect "key 113"
# SDL2 came in with the window module.
expect "libSDL2 loaded"
wait "$probe_pid"
status=$?
probe_pid=
[ "$status" -eq 0 ] || { fail "probe exit status $status"; sed 's/^/  /' err; }
grep -qx "key 0 134" log && fail "F12 reached the program"
if [ -f probe-001.png ]; then
  pixels() { pngtopnm probe-001.png | tail -c $((320 * 200 * 3)) | od -An -tu1 -v -j "$1" -N 3 | xargs; }
  [ "$(pngtopnm probe-001.png | head -c 11 | tr '\n' ' ')" = "P6 320 200 " ] ||
    fail "the screenshot is not 320x200"
  [ "$(pixels $(((5 * 320 + 5) * 3)))" = "170 0 0" ] || fail "screenshot pixel (5, 5) is not 170 0 0"
  [ "$(pixels $(((100 * 320 + 200) * 3)))" = "0 0 0" ] || fail "screenshot pixel (200, 100) is not black"
else
  fail "F12 saved no probe-001.png"
fi

# On a 16-bit display the frames go through SDL's window surface: the marks
# show there too, as near as 16 bits come to them.
exec 4< <(Xvfb -displayfd 1 -screen 0 1280x1024x16 -nolisten tcp -noreset 2>"$work/xvfb16.log")
shallow_pid=$!
if read -r -t 20 shallow <&4; then
  export DISPLAY=":$shallow"
  : >log
  matched=0
  "$probe" window >log 2>err &
  probe_pid=$!
  window=$(timeout 20 xdotool search --sync --name "window probe" | head -n 1)
  if [ -n "$window" ]; then
    red=
    for _ in $(seq 40); do
      read -r red green blue < <(window_pixel 16 16)
      [ "$red" -ge 160 ] && [ "$green" -lt 24 ] && [ "$blue" -lt 24 ] && break
      red=
      sleep 0.05
    done
    [ -n "$red" ] || fail "the 16-bit window shows \"$(window_pixel 16 16)\" at (16, 16), not red"
    xdotool windowfocus --sync "$window" key q
  else
    fail "the probe window did not appear on the 16-bit display"
  fi
  wait "$probe_pid"
  probe_pid=
else
  fail "the 16-bit Xvfb did not start"
fi

[ "$failures" -eq 0 ] && echo "window test passed"
[ "$failures" -eq 0 ]
