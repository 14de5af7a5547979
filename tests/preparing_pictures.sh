#!/usr/bin/env bash
# Runs every "Preparing pictures" command of the README on small PNGs made
# here (few colours, many colours, greyscale): the programs on the PNG
# itself, and the GIF87a and PCX recipes with each result fed to its
# program; then does the same with the command of each picture hint.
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

# 40x24 pixels: three colours; a smooth colour field of hundreds; 40 greys;
# three greys.
convert -size 40x24 xc:white -fill red -draw 'rectangle 0,0 9,9' \
  -fill blue -draw 'rectangle 10,0 19,9' -depth 8 few.png
convert -size 40x24 gradient:red-blue \( -size 40x24 gradient:black-yellow -rotate 90 \
  -resize 40x24! \) -compose plus -composite -depth 8 many.png
convert -size 24x40 gradient:black-white -rotate 90 -depth 8 grey.png
convert -size 40x24 xc:white -fill gray40 -draw 'rectangle 0,0 9,9' -fill black \
  -draw 'rectangle 10,0 19,9' -depth 8 greys.png
[ "$(convert few.png -format %k info:)" = 3 ] || fail "few.png is not of three colours"
[ "$(convert many.png -format %k info:)" -gt 256 ] || fail "many.png has 256 colours or fewer"

# Runs README block $1 on art.png made from $2 in a folder of its own, the
# block first edited by the sed command $3 when given.
prepare() {
  local block
  block=$(readme_block "$src/README.md" "$1")
  if [ -n "${3:-}" ]; then
    [ "$(sed "$3" <<<"$block")" != "$block" ] || { fail "$1: '$3' changes nothing"; return 1; }
    block=$(sed "$3" <<<"$block")
  fi
  rm -rf run && mkdir run && cp "$2" run/art.png
  (cd run && bash -e -c "$block" >log 2>&1) || { fail "$1 on $2: $(cat run/log)"; return 1; }
}

# KARVEL takes art.gif; its palette file shows the size of the colour table.
karvel_takes() {
  local block=$1 picture=$2 colours=$3 answers
  answers="art . . ."
  [ "$colours" = 16 ] && answers="art . 1 . ."
  (cd run && echo "$answers" | "$bin/karvel" >out 2>err) ||
    { fail "$block on $picture: karvel: $(cat run/err)"; return; }
  [ "$(head -c 6 run/art.gif)" = GIF87a ] || fail "$block on $picture: not GIF87a"
  # The screen descriptor's flags: a global table of 2^(n+1) entries.
  local flags
  flags=$(od -An -tu1 -j10 -N1 run/art.gif | tr -d ' ')
  [ $((flags & 0x80)) != 0 ] && [ $((1 << ((flags & 7) + 1))) = "$colours" ] ||
    fail "$block on $picture: a colour table of $((1 << ((flags & 7) + 1))) entries"
  [ "$(stat -c %s run/art.COL)" = $((2 * colours)) ] ||
    fail "$block on $picture: a palette of $(stat -c %s run/art.COL) bytes"
  if [ "$picture" = few.png ]; then
    # Padded, not changed: the SNES shows the drawing as it is (its colours
    # are exact at 5 bits).
    "$bin/karvel-preview" run/art.MAP run/art.SET run/art.COL run/snes.png &&
      [ "$(identify -format %m run/snes.png)" = PNG ] &&
      [ "$(compare -metric AE few.png \( run/snes.png -crop 40x24+0+0 \) null: 2>&1)" = 0 ] ||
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

for picture in few.png many.png grey.png greys.png; do
  prepare gif87a-imagemagick "$picture" && karvel_takes gif87a-imagemagick "$picture" 16
  prepare gif87a-imagemagick "$picture" 's/^n=16$/n=256/' &&
    karvel_takes "gif87a-imagemagick (n=256)" "$picture" 256
  prepare pcx-imagemagick "$picture" && quadtone_takes pcx-imagemagick "$picture"
done

# The PNG itself: each command of the block on the pictures it is for, the
# programs found on the PATH as the README names them.
png_commands=$(readme_block "$src/README.md" give-png | sed 's/ *#.*//')
karvel16=$(grep '^karvel .* 1 \. \.$' <<<"$png_commands")
karvel256=$(grep '^karvel .* \. \. \.$' <<<"$png_commands")
quadtone_png=$(grep '^quadtone ' <<<"$png_commands")
[ -n "$karvel16" ] && [ -n "$karvel256" ] && [ -n "$quadtone_png" ] ||
  fail "give-png: not the three commands: $png_commands"
png_run() { # picture, command, then the size of its palette file
  rm -rf run && mkdir run && cp "$1" run/art.png
  printf '%s\n' 'key Enter' 'key Space' 'key n' 'key Enter' >run/keys
  (cd run && PATH="$bin:$PATH" QUADTONE_INPUT=keys bash -e -c "$2" </dev/null >out 2>err)
}
for case in few.png:"$karvel16":32 greys.png:"$karvel16":32 grey.png:"$karvel256":512; do
  IFS=: read -r picture command bytes <<<"$case"
  png_run "$picture" "$command" || { fail "$command on $picture: $(cat run/out run/err)"; continue; }
  [ -s run/err ] && fail "$command on $picture: $(cat run/err)"
  [ "$(stat -c %s run/art.COL)" = "$bytes" ] ||
    fail "$command on $picture: a palette of $(stat -c %s run/art.COL) bytes"
done
png_run few.png "$karvel16" && "$bin/karvel-preview" run/art.MAP run/art.SET run/art.COL run/snes.png &&
  [ "$(compare -metric AE few.png \( run/snes.png -crop 40x24+0+0 \) null: 2>&1)" = 0 ] ||
  fail "$karvel16 on few.png: the colours did not survive"
png_run many.png "$karvel16" && fail "$karvel16 took a picture of more than 256 colours"
for picture in few.png grey.png greys.png; do
  png_run "$picture" "$quadtone_png" && [ -s run/tiles.s ] && [ -s run/map.s ] ||
    fail "$quadtone_png on $picture: $(cat run/out run/err)"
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
