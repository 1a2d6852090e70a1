#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's icon, an open book under a crescent moon on a night-blue tile, at the
# sizes of the desktop's icon theme: packaging/icons/korinda-NxN.png.
# Needs ImageMagick. The PNGs are committed; run this again only to change the drawing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=$here/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# One large drawing on a 512 x 512 canvas, reduced to each size; small sizes stay legible
# because the motif is made of a few large shapes.
convert -size 512x512 xc:none \
  -fill '#1f2a6b' -draw 'roundrectangle 16,16 495,495 96,96' \
  -fill '#f7d04a' -draw 'circle 330,170 330,70' \
  -fill '#1f2a6b' -draw 'circle 372,140 372,55' \
  -fill '#fff6d6' -draw 'circle 150,110 150,100' -draw 'circle 215,190 215,182' \
  -draw 'circle 110,220 110,213' \
  -fill '#e8442e' -draw 'polygon 64,300 256,340 448,300 448,440 256,470 64,440' \
  -fill '#ffffff' -draw 'polygon 84,290 248,326 248,446 84,416' \
  -draw 'polygon 264,326 428,290 428,416 264,446' \
  -stroke '#9aa4c8' -strokewidth 8 \
  -draw 'line 110,330 220,352' -draw 'line 110,362 220,384' -draw 'line 292,352 402,330' \
  -draw 'line 292,384 402,362' \
  "$work/korinda-512.png"

for n in 16 32 48 64 128 256; do
  convert "$work/korinda-512.png" -filter Lanczos -resize "${n}x${n}" \
    -strip -depth 8 -define png:color-type=6 "$out/korinda-${n}x${n}.png"
done
