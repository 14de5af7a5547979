#!/usr/bin/env bash
# Undo and redo in a real window under Xvfb: a stroke over two canvas
# cells, Ctrl+Z takes it back, Ctrl+Y does it again; the window title marks
# the unsaved work, and Esc keeps it for --recover. Recovered and changed,
# the session is kept again when the window's close button ends it.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/window_session.sh"

title() { xdotool getwindowname "$wid"; }
expect_title() {
  local actual
  actual=$(title)
  [ "$actual" = "$1" ] || fail "title \"$actual\" instead of \"$1\""
}

point $(canvas 2 2)
press 1
point $(canvas 3 2)
release 1
expect_title "MOZAIQ *"
key ctrl+z
expect_title "MOZAIQ"
shot mozaiq-001.png undone.rgb
key ctrl+y
expect_title "MOZAIQ *"
shot mozaiq-002.png redone.rgb
quit_editor

for c in 2 3; do
  read -r x y < <(canvas "$c" 2)
  expect undone.rgb "$x" "$y" "undone canvas cell ($c, 2)" "$shade0"
  expect redone.rgb "$x" "$y" "redone canvas cell ($c, 2)" "$shade3"
done
expect undone.rgb 8 68 "undone tile 0 pixel (2, 2)" "$shade0"
expect undone.rgb $((148 + 2)) $((4 + 2)) "undone map cell (0, 0) pixel (2, 2)" "$shade0"
expect redone.rgb 8 68 "redone tile 0 pixel (2, 2)" "$shade3"
expect redone.rgb $((148 + 2)) $((4 + 2)) "redone map cell (0, 0) pixel (2, 2)" "$shade3"

kept=$(ls -d "$XDG_STATE_HOME"/mozaiq/*/ 2>/dev/null | head -n 1)
if [ -z "$kept" ]; then
  fail "Esc kept no session"
else
  grep -qF "mozaiq: ${kept%/}: unsaved work kept here; mozaiq --recover opens it" err.txt ||
    fail "no line on standard error for $kept: $(cat err.txt)"
  [ "$(od -An -tx1 -N 6 "$kept/TILES.BIN" | xargs)" = "00 00 00 00 30 30" ] ||
    fail "the kept tiles are not the redone ones"
fi

# The window's close button ends the editor as Esc does: the recovered
# session, changed once more, is kept in its place.
"$bin" --recover </dev/null >out2.txt 2>err2.txt &
editor=$!
wid=$(timeout 20 xdotool search --sync --name '^MOZAIQ' | head -n 1 || true)
[ -n "$wid" ] || { echo "the recovered editor window did not appear" >&2; cat err2.txt >&2; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || true
key Return
key equal
point $(view 0 0)
press 1
release 1
python3 "$(dirname "$(realpath "$0")")/close_window.py" "$wid"
status=0
wait "$editor" || status=$?
editor=
[ "$status" -eq 0 ] || fail "closing the window: status $status"
now=$(ls -d "$XDG_STATE_HOME"/mozaiq/*/ 2>/dev/null)
[ "$(wc -l <<<"$now")" -eq 1 ] && [ "$now" != "$kept" ] ||
  fail "closing the window kept \"$now\" after \"$kept\""
grep -qF "unsaved work kept here" err2.txt || fail "closing the window said: $(cat err2.txt)"
[ "$(od -An -tu1 -j 0 -N 1 "${now%/}/MAP.BIN" | xargs)" = 1 ] || fail "the kept map is not the changed one"
[ "$failures" -eq 0 ] || exit 1
echo "undo window session checked"
