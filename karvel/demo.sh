#!/usr/bin/env bash
# KARVEL demo: converts the sample GIFs with the answers given on the command
# line, shows each transcript and writes a PNG of what the SNES would show, rebuilt
# from the .MAP, .SET and .COL files, next to them.
# Usage: karvel/demo.sh BIN-DIR OUT-DIR SAMPLES-DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
samples=$3
root=$(cd "$(dirname "$0")/.." && pwd)

for gif in mirrored16.gif plasma256.gif; do
  if [ ! -f "$samples/$gif" ]; then
    "$root/samples/make_karvel_samples.sh" "$samples"
    break
  fi
done

# Picture, the answers to type (GIF name, MAP name, palette for 16 colours,
# COL name, SET name) and the options.
run() {
  local gif=$1 answers=$2 options=$3 base
  base=${gif%.gif}
  cp "$samples/$gif" "$out/$gif"
  echo "--- karvel${options:+ $options} $answers"
  # shellcheck disable=SC2086
  (cd "$out" && "$bin/karvel" $options $answers </dev/null)
  "$bin/karvel-preview" "$out/$base.MAP" "$out/$base.SET" "$out/$base.COL" "$out/$base-snes.png"
  echo "--- SNES preview: $out/$base-snes.png"
  echo
}

run mirrored16.gif "mirrored16 . 3 . ." ""
run plasma256.gif "plasma256 . . ." "-f"
