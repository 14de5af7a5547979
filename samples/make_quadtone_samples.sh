#!/usr/bin/env bash
# Makes the QUADTONE sample pictures, 8-bit PCX files, in the folder given
# (default: this folder): a 320x200 scene drawn by ImageMagick and encoded by
# ppmtopcx, and a 101x60 picture saved by ImageMagick itself.
set -euo pipefail
out=${1:-$(dirname "$0")}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 320x200 gradient:'#203060-#f0d090' \
  -fill '#f8f8f0' -draw 'circle 230,60 230,25' \
  -fill '#304020' -draw 'polygon 0,200 0,140 60,110 130,150 200,120 320,160 320,200' \
  -fill '#102010' -draw 'rectangle 30,150 60,185' -draw 'rectangle 250,145 280,190' \
  -fill '#a0a0a0' -draw 'roundrectangle 70,20 150,70 10,10' \
  -colors 200 ppm:"$work/scene.ppm"
ppmtopcx -8bit "$work/scene.ppm" > "$out/scene.pcx" 2>/dev/null

convert -seed 7 -size 101x60 plasma:fractal -blur 0x1 -colors 64 -type palette "$out/plasma.pcx"
