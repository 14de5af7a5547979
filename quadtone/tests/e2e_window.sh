#!/usr/bin/env bash
# QUADTONE in a real window under Xvfb, driven by xdotool: the region is
# resized and moved, Enter, a key, the dither key, tuning keys, Enter. The
# files written must equal those of a scripted run with the same keys, and
# the idle window must not keep a core busy.
# Usage: e2e_window.sh QUADTONE-BINARY
set -euo pipefail
binary=$1
for tool in Xvfb xvfb-run xdotool ppmtopcx convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

convert -size 200x160 gradient:black-white -fill white -draw 'circle 60,60 60,20' \
  -colors 200 ppm:- | ppmtopcx -8bit > pic.pcx 2>/dev/null

# In the window: End, Right, Right, PgUp, Enter; Space; d; 1 1 6 q; Enter.
cat > drive.sh <<DRIVE
#!/usr/bin/env bash
set -euo pipefail
# Under LeakSanitizer the window run leaves out leak checking: the display
# libraries' start-up leaks without symbols a suppression could name. The
# scripted run below is checked in full.
ASAN_OPTIONS="\${ASAN_OPTIONS:-}:detect_leaks=0" \\
  "$binary" n b pic.pcx win_tiles.bin win_map.bin > out.txt 2> err.txt &
program=\$!
window=\$(xdotool search --sync --onlyvisible --name '^QUADTONE' | head -n 1)
xdotool windowfocus --sync "\$window" || true
# Idle in the selection loop for two seconds: far less than a core.
ticks() { awk '{ print \$14 + \$15 }' /proc/\$program/stat; }
before=\$(ticks); sleep 2; after=\$(ticks)
if [ \$((after - before)) -gt \$((2 * \$(getconf CLK_TCK) / 4)) ]; then
  echo "the idle window used \$((after - before)) ticks in 2 s"; exit 1
fi
for key in End Right Right Prior Return; do xdotool key "\$key"; sleep 0.15; done
sleep 0.3
for key in space d 1 1 6 q Return; do xdotool key "\$key"; sleep 0.15; done
for _ in \$(seq 50); do kill -0 "\$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "\$program" 2>/dev/null; then
  echo "the program did not finish"; kill "\$program"; exit 1
fi
wait "\$program"
DRIVE
chmod +x drive.sh
unset QUADTONE_INPUT
xvfb-run -a -s "-screen 0 1280x1024x24" ./drive.sh || {
  echo "window run failed"; cat out.txt err.txt 2>/dev/null; exit 1
}

cat > same.txt <<'SCRIPT'
key End
key Right
key Right
key PgUp
key Enter
key Space
key d
key 1
key 1
key 6
key q
key Enter
SCRIPT
QUADTONE_INPUT=same.txt "$binary" n b pic.pcx tiles.bin map.bin > scripted.txt

fail=0
grep -q '^Target Size       : 22x17 tiles (374 tiles)$' out.txt || { echo "report differs:"; cat out.txt; fail=1; }
cmp win_tiles.bin tiles.bin || fail=1
cmp win_map.bin map.bin || fail=1
[ "$fail" -eq 0 ] && echo "window run matches the scripted run"
exit "$fail"
