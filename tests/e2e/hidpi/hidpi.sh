#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen scaled by 2: the program on a 2048 x 1536 Xvfb screen with QT_SCALE_FACTOR=2 shows
# its windows laid out as at 1024 x 768 and twice as large in device pixels: the main window
# 884 x 430, and in the viewer the 800 x 600 page at (224, 168)-(1823, 1367), enlarged
# smoothly, with the arrows and the text lines twice as large at twice their offsets.
# Arguments: the built program, the first page of the first sample story, the right arrow.
HERE=$(dirname "$0")
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xsession.sh"
PROGRAM_BUILT=$1
PAGE=$2
ARROW=$3

start_xvfb 2048x1536x24 -dpi 96
install_program "$PROG" "$(dirname "$PROGRAM_BUILT")"/stories/*

run_logged korinda QT_SCALE_FACTOR=2 "$PROG/korinda"
pid=$LAST_PID
main=$(wait_window KORINDA 60 "$pid")

# --- The main window: 442 x 215, twice, centred on the screen.
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH x $HEIGHT" = "884 x 430" ] || fail "main window is $WIDTH x $HEIGHT device pixels"
# Centred at (291, 276) in device-independent pixels, as at 1024 x 768.
[ "$X,$Y" = "582,552" ] || fail "main window at $X,$Y, expected centred at 582,552"

# "Lecture" lies at (348, 100) of the window, 85 x 55: its middle, twice.
xdotool mousemove $((X + 2 * 390)) $((Y + 2 * 127)) click 1
viewer=$(wait_window Form2 30 "$pid")
eval "$(xdotool getwindowgeometry --shell "$viewer")"
[ "$WIDTH x $HEIGHT" = "2048 x 1536" ] || fail "viewer is $WIDTH x $HEIGHT device pixels"

# --- What the screen should show: the page enlarged to 1600 x 1200 at (224, 168), and the
# right arrow doubled over it at (1748, 1280) (the first page has no left arrow).
convert "$PAGE" -filter Triangle -resize 1600x1200! -depth 8 "$WORK/page2x.png"
convert "$ARROW" -sample 200% "$WORK/arrow2x.png"
convert "$WORK/page2x.png" -crop 64x64+1524+1112 +repage "$WORK/arrow2x.png" -composite \
  -alpha off -depth 8 "$WORK/arrow-expected.png"

rmse() {  # expected shown: the normalised root-mean-square difference
  compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
below() { awk -v v="$1" -v limit="$2" 'BEGIN { exit !(v != "" && v < limit) }'; }
peak() {  # picture: its brightest channel value, 0 to 255
  convert "$1" -format '%[fx:int(255*maxima+0.5)]' info:
}

# The viewer shows the page at once on activation; the screen is read until it does. The
# page is compared above the overlay controls, which start 533 pixels down.
end=$(deadline 30)
while :; do
  import -window root -depth 8 "$WORK/screen.png" 2>/dev/null
  convert "$WORK/screen.png" -crop 1600x1050+224+168 +repage "$WORK/page-top.png"
  convert "$WORK/page2x.png" -crop 1600x1050+0+0 +repage "$WORK/page-top-expected.png"
  page_diff=$(rmse "$WORK/page-top-expected.png" "$WORK/page-top.png")
  # The right arrow, doubled, at (762, 556) of the page, twice; shown once the page is.
  convert "$WORK/screen.png" -crop 64x64+1748+1280 +repage "$WORK/arrow.png"
  arrow_diff=$(rmse "$WORK/arrow-expected.png" "$WORK/arrow.png")
  below "$page_diff" 0.04 && below "$arrow_diff" 0.06 && break
  before "$end" || fail "the page (difference $page_diff) or the right arrow ($arrow_diff) is not at its place, twice its size"
  sleep 0.3
done

# Its edges: the outermost device pixels of the page are picture, those around it black.
for edge in "1x1200+224+168 1x1200+0+0" "1x1200+1823+168 1x1200+1599+0" \
            "1600x1+224+168 1600x1+0+0" "1600x1+224+1367 1600x1+0+1199"; do
  set -- $edge
  convert "$WORK/screen.png" -crop "$1" +repage "$WORK/edge.png"
  convert "$WORK/page2x.png" -crop "$2" +repage "$WORK/edge-expected.png"
  d=$(rmse "$WORK/edge-expected.png" "$WORK/edge.png")
  below "$d" 0.06 || fail "the page's edge at $1 is not the picture's (difference $d)"
done
for outside in 1x1202+223+167 1x1202+1824+167 1602x1+223+167 1602x1+223+1368; do
  convert "$WORK/screen.png" -crop "$outside" +repage "$WORK/outside.png"
  level=$(peak "$WORK/outside.png")
  [ "$level" -le 2 ] || fail "around the page at $outside is not black (up to $level)"
done

# The first text line at (44, 533) of the page, twice: its letters start at x 312 and are
# about twice the height of 16-pixel Arial.
convert "$WORK/screen.png" -crop 1400x44+300+1230 +repage -depth 8 "$WORK/line1.ppm"
read -r left top right bottom < <(python3 "$HERE/text_box.py" "$WORK/line1.ppm" 90,90,240) ||
  fail "no text of the line's colour at (312, 1234)"
left=$((left + 300)) top=$((top + 1230)) bottom=$((bottom + 1230))
[ "$left" -ge 312 ] && [ "$left" -le 320 ] || fail "the first text line starts at x $left"
[ "$top" -ge 1234 ] || fail "the first text line starts at y $top"
height=$((bottom - top + 1))
[ "$height" -ge 20 ] && [ "$height" -le 44 ] ||
  fail "the first text line's letters are $height device pixels high"

alive "$pid" || fail "the program ended"
echo PASS
