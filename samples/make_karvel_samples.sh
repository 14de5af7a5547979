#!/usr/bin/env bash
# Makes KARVEL's sample pictures with ImageMagick and netpbm:
#   mirrored16.gif  256x256, 16 colours, one plasma quadrant mirrored four ways
#   plasma256.gif   320x240, 256 colours, wider and taller than the SNES screen
# Usage: make_karvel_samples.sh [FOLDER]   (default: this script's folder)
set -euo pipefail
out=${1:-$(dirname "$0")}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The colour count a GIF's screen descriptor gives (2 to the size field + 1).
colours() { echo $((1 << (($(od -An -tu1 -j10 -N1 "$1") & 7) + 1))); }

check() {
  local gif=$1 want=$2
  if [ "$(head -c 6 "$gif")" != GIF87a ] || [ "$(colours "$gif")" -ne "$want" ]; then
    echo "make_karvel_samples: $gif is not a GIF87a picture of $want colours" >&2
    exit 1
  fi
}

convert -seed 11 -size 128x128 plasma:fractal -blur 0x1 +dither -colors 16 "$work/quadrant.ppm"
convert "$work/quadrant.ppm" \( +clone -flop \) +append \( +clone -flip \) -append \
  GIF87:"$out/mirrored16.gif"
check "$out/mirrored16.gif" 16

convert -seed 5 -size 320x240 plasma:fractal +dither -colors 256 "$work/plasma.ppm"
pamtogif "$work/plasma.ppm" > "$out/plasma256.gif" 2>/dev/null
check "$out/plasma256.gif" 256
echo "KARVEL samples written to $out"
