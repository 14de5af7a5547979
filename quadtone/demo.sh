#!/usr/bin/env bash
# QUADTONE demo: converts the sample scene with a default script (default
# region, a key, no dither, default ranges) in optimise mode to RGBDS source
# and to binary files, shows the report, and draws the final four-shade
# screen as a PNG beside the outputs.
# Usage: quadtone/demo.sh BIN-DIR OUT-DIR SAMPLES-DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
samples=$3
root=$(cd "$(dirname "$0")/.." && pwd)

[ -f "$samples/scene.pcx" ] || "$root/samples/make_quadtone_samples.sh" "$samples"
cp "$samples/scene.pcx" "$out/scene.pcx"

cat > "$out/default.txt" <<'SCRIPT'
# Region selection: keep the 160x144 region at the corner.
wait 35
key Enter
# Any key after the selection, then the dither key (none).
key Space
key n
# Shade tuning: the screen as previewed, then keep the default ranges.
shot scene-tuning.png
key Enter
SCRIPT

cd "$out"
for format in r b; do
  case $format in
    r) tiles=scene_tiles.s map=scene_map.s ;;
    b) tiles=scene_tiles.bin map=scene_map.bin ;;
  esac
  echo "--- quadtone o $format scene.pcx $tiles $map   (script: default.txt)"
  QUADTONE_INPUT=default.txt "$bin/quadtone" o $format scene.pcx $tiles $map | tee report.txt
  echo
done

size=$(sed -n 's/^Target Size       : \([0-9]*\)x\([0-9]*\) tiles.*/\1 \2/p' report.txt)
rm -f report.txt
# shellcheck disable=SC2086
"$bin/quadtone-preview" scene_tiles.bin scene_map.bin $size scene-final.png
echo "--- final four-shade screen: $out/scene-final.png"
echo "--- tuning preview: $out/scene-tuning.png"
