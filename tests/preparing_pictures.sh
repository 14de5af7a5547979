#!/usr/bin/env bash
# Runs every "Preparing pictures" command of the README on small PNGs made
# here (few colours, many colours, greyscale) and feeds each result to its
# program, then does the same with the command of each picture hint.
# Usage: preparing_pictures.sh SOURCE_DIR BIN_DIR
set -uo pipefail
src=$1
bin=$(cd "$2" && pwd)
. "$src/tests/readme_block.sh"
for tool in convert pngtopnm pamtogif ppmtopcx; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# 40x24 pixels: three colours; a smooth colour field of hundreds; 24 greys.
convert -size 40x24 xc:white -fill red -draw 'rectangle 0,0 9,9' \
  -fill blue -draw 'rectangle 10,0 19,9' -depth 8 few.png
convert -size 40x24 gradient:red-blue \( -size 40x24 gradient:black-yellow -rotate 90 \
  -resize 40x24! \) -compose plus -composite -depth 8 many.png
convert -size 24x40 gradient:black-white -rotate 90 -depth 8 grey.png
[ "$(convert few.png -format %k info:)" = 3 ] || fail "few.png is not of three colours"
[ "$(convert many.png -format %k info:)" -gt 256 ] || fail "many.png has 256 colours or fewer"

# Runs README block $1 on art.png made from $2 in a folder of its own.
prepare() {
  rm -rf run && mkdir run && cp "$2" run/art.png
  (cd run && bash -e -c "$(readme_block "$src/README.md" "$1")" >log 2>&1) ||
    { fail "$1 on $2: $(cat run/log)"; return 1; }
}

# KARVEL takes art.gif; its palette file shows the size of the colour table.
karvel_takes() {
  local block=$1 picture=$2 colours=$3 answers
  answers="art . . ."
  [ "$colours" = 16 ] && answers="art . 1 . ."
  (cd run && echo "$answers" | "$bin/karvel" >out 2>err) ||
    { fail "$block on $picture: karvel: $(cat run/err)"; return; }
  [ "$(head -c 6 run/art.gif)" = GIF87a ] || fail "$block on $picture: not GIF87a"
  [ "$(stat -c %s run/art.COL)" = $((2 * colours)) ] ||
    fail "$block on $picture: a palette of $(stat -c %s run/art.COL) bytes"
  if [ "$picture" = few.png ]; then
    # Padded, not changed: the SNES shows the drawing as it is (its colours
    # are exact at 5 bits).
    "$bin/karvel-preview" run/art.MAP run/art.SET run/art.COL run/snes.ppm &&
      [ "$(compare -metric AE few.png \( run/snes.ppm -crop 40x24+0+0 \) null: 2>&1)" = 0 ] ||
      fail "$block on $picture: the colours did not survive"
  fi
}

# QUADTONE takes art.pcx: 8 bits in one plane, converted with a key script.
quadtone_takes() {
  local block=$1 picture=$2
  [ "$(od -An -tu1 -j3 -N1 run/art.pcx | tr -d ' ')/$(od -An -tu1 -j65 -N1 run/art.pcx | tr -d ' ')" = 8/1 ] ||
    fail "$block on $picture: not 8 bits in one plane"
  printf '%s\n' 'key Enter' 'key Space' 'key n' 'key Enter' >run/keys
  (cd run && QUADTONE_INPUT=keys "$bin/quadtone" n b art.pcx tiles.bin >out 2>err) ||
    fail "$block on $picture: quadtone: $(cat run/out run/err)"
  [ "$(stat -c %s run/tiles.bin 2>/dev/null)" = $((360 * 16)) ] ||
    fail "$block on $picture: no tile file of 360 tiles"
}

for picture in few.png many.png grey.png; do
  prepare gif16-imagemagick "$picture" && karvel_takes gif16-imagemagick "$picture" 16
  prepare gif256-imagemagick "$picture" && karvel_takes gif256-imagemagick "$picture" 256
  prepare gif16-netpbm "$picture" && karvel_takes gif16-netpbm "$picture" 16
  prepare pcx-imagemagick "$picture" && quadtone_takes pcx-imagemagick "$picture"
  prepare pcx-netpbm "$picture" && quadtone_takes pcx-netpbm "$picture"
done

# The hints' commands make pictures the programs take.
hint_command() {
  sed -n "s/^$1: hint: [^:]*: //p" "$2"
}
rm -rf run && mkdir run && cd run
convert ../few.png GIF87:few.gif
echo "few.gif . 1 . ." | "$bin/karvel" >/dev/null 2>err && fail "a 4-colour GIF was taken"
command=$(hint_command karvel err)
[ -n "$command" ] || fail "no hint for a 4-colour GIF: $(cat err)"
bash -e -c "$command" >/dev/null 2>&1 || fail "the padding hint failed: $command"
echo "out.gif . 1 . ." | "$bin/karvel" >/dev/null 2>&1 || fail "the padded GIF was refused"
convert ../few.png GIF:new.gif
echo "new.gif . 1 . ." | "$bin/karvel" >/dev/null 2>err && fail "a GIF89a was taken"
bash -e -c "$(hint_command karvel err)" >/dev/null 2>&1 || fail "the GIF87a hint failed"
[ "$(head -c 6 out.gif)" = GIF87a ] || fail "the GIF87a hint made no GIF87a"
pngtopnm ../many.png | ppmtopcx -24bit >deep.pcx 2>/dev/null
"$bin/quadtone" n b deep.pcx t.bin >/dev/null 2>err && fail "a 24-bit PCX was taken"
bash -e -c "$(hint_command quadtone err)" >/dev/null 2>&1 || fail "the 8-bit PCX hint failed"
printf '%s\n' 'key Enter' 'key Space' 'key n' 'key Enter' >keys
QUADTONE_INPUT=keys "$bin/quadtone" n b out.pcx t.bin >/dev/null 2>&1 ||
  fail "the PCX of the hint was refused"

[ "$failures" -eq 0 ] || exit 1
echo "every picture command makes a picture its program takes"
