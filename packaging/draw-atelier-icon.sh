#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the story maker's icon, a paintbrush over the player's open book on the same
# night-blue tile and in the same colours, at the sizes of the desktop's icon theme:
# packaging/icons/korinda-atelier.svg and packaging/icons/korinda-atelier-NxN.png.
# Needs ImageMagick. The files are committed; run this again only to change the drawing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=$here/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# The shapes, on a 512 x 512 canvas, written once for both drawings.
tile='#1f2a6b' gold='#f7d04a' cream='#fff6d6' red='#e8442e' page='#ffffff' ink='#9aa4c8'
cover='64,300 256,340 448,300 448,440 256,470 64,440'
left='84,290 248,326 248,446 84,416'
right='264,326 428,290 428,416 264,446'
lines=('110,330 220,352' '110,362 220,384' '292,352 402,330' '292,384 402,362')
paint='M 64,226 Q 140,84 270,146 Q 150,120 64,226 Z'  # the gold paint the brush has laid
handle='456,88 424,56 284,196 316,228'
ferrule='320,232 280,192 244,228 284,268'
bristles='284,268 244,228 206,250 170,338 262,302'
tip='206,250 170,338 262,302 230,290 214,272'
star='118,96 118,86'  # its centre, then a point of its rim

# ImageMagick's drawing: one large picture, reduced to each size; small sizes stay legible
# because the motif is made of a few large shapes.
draw=(-fill "$tile" -draw 'roundrectangle 16,16 495,495 96,96'
  -fill "$gold" -draw "path '$paint'"
  -fill "$cream" -draw "circle $star"
  -fill "$red" -draw "polygon $cover"
  -fill "$page" -draw "polygon $left" -draw "polygon $right"
  -stroke "$ink" -strokewidth 8)
for l in "${lines[@]}"; do draw+=(-draw "line $l"); done
draw+=(-stroke none
  -fill "$red" -draw "polygon $handle"
  -fill "$ink" -draw "polygon $ferrule"
  -fill "$cream" -draw "polygon $bristles"
  -fill "$gold" -draw "polygon $tip")
convert -size 512x512 xc:none "${draw[@]}" "$work/korinda-atelier-512.png"

for n in 16 32 48 64 128 256; do
  convert "$work/korinda-atelier-512.png" -filter Lanczos -resize "${n}x${n}" \
    -strip -depth 8 -define png:color-type=6 "$out/korinda-atelier-${n}x${n}.png"
done

# The same shapes as a scalable drawing.
circle() {  # "cx,cy px,py" -> circle element
  local c=${1% *} p=${1#* } cx cy py
  cx=${c%,*} cy=${c#*,} py=${p#*,}  # the rim point is straight above the centre
  printf '  <circle cx="%s" cy="%s" r="%s" fill="%s"/>\n' "$cx" "$cy" $((cy - py)) "$2"
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n'
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
  printf '  <rect x="16" y="16" width="480" height="480" rx="96" ry="96" fill="%s"/>\n' "$tile"
  printf '  <path d="%s" fill="%s"/>\n' "$paint" "$gold"
  circle "$star" "$cream"
  printf '  <polygon points="%s" fill="%s"/>\n' "$cover" "$red"
  printf '  <polygon points="%s" fill="%s"/>\n' "$left" "$page" "$right" "$page"
  for l in "${lines[@]}"; do
    read -r a b <<<"$l"
    printf '  <line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="8"/>\n' \
      "${a%,*}" "${a#*,}" "${b%,*}" "${b#*,}" "$ink"
  done
  printf '  <polygon points="%s" fill="%s"/>\n' "$handle" "$red" "$ferrule" "$ink" \
    "$bristles" "$cream" "$tip" "$gold"
  printf '</svg>\n'
} >"$out/korinda-atelier.svg"
