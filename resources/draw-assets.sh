#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the pictures stored with the program's windows (ImageMagick). Run from resources/.
set -euo pipefail
cd "$(dirname "$0")"

# Built-in sample page of the viewer: 800 x 600, 24 bits.
convert -size 800x600 gradient:'#87ceeb-#f0e68c' -fill '#228b22' -draw 'rectangle 0,450 800,600' \
  -fill yellow -draw 'circle 650,120 700,120' -fill '#8b4513' -draw 'rectangle 180,300 300,450' \
  -fill '#b22222' -draw 'polygon 160,300 240,220 320,300' -type TrueColor PNG24:page-builtin.png

# Splash picture: 800 x 600, 24 bits.
convert -size 800x600 radial-gradient:'#fff8dc-#ff8c00' -fill '#4b0082' -font DejaVu-Sans-Bold \
  -pointsize 110 -gravity center -annotate +0-40 'KORINDA' -pointsize 32 \
  -annotate +0+70 'Des histoires à écouter' -type TrueColor PNG24:splash.png

# Viewer icons, 32 x 32 with transparent parts: blue arrows, a grey key across the upper half.
convert -size 32x32 xc:none -fill '#1e5adc' -stroke '#0a2a8a' \
  -draw 'polygon 3,16 16,4 16,11 29,11 29,21 16,21 16,28' PNG32:gauche.png
convert gauche.png -flop PNG32:droite.png
convert -size 32x32 xc:none -fill '#909090' -stroke '#505050' -draw 'circle 7,8 7,3' \
  -draw 'rectangle 11,6 28,10' -draw 'rectangle 22,10 24,14' -draw 'rectangle 26,10 28,13' \
  -fill none -stroke '#505050' -draw 'circle 7,8 7,5' PNG32:quitter.png

# Link button: 49 x 44, 24 bits, mid grey (128,128,128) as the see-through colour.
convert -size 49x44 xc:'rgb(128,128,128)' -fill '#ffd700' -stroke '#806000' -draw 'circle 24,22 24,4' \
  -fill '#1e5adc' -stroke none -font DejaVu-Sans-Bold -pointsize 16 -gravity center \
  -annotate +0+0 'www' -type TrueColor BMP3:outlookbtn.bmp

# "Lecture" glyph: 7 x 15, 16 colours.
convert -size 7x15 xc:'rgb(192,192,192)' -fill '#008000' -draw 'polygon 1,3 5,7 1,11' \
  -colors 16 -type Palette BMP3:lecture.bmp
