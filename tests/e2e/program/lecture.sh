#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# « Lecture continue » from the command line: on a story of three narrated pages, pages 2
# and 3 come by themselves and the viewer stays on page 3; a mouse drag from left to right
# across the picture turns back to page 2. Nothing is written in the user's settings.
# Arguments: the built program, the splash picture.
source "$(dirname "$0")/lib.sh"

P1=200,30,30
P2=30,160,40
P3=40,60,210
start_screen 24
install_program
python3 "$(dirname "$0")/story.py" "$PROG/stories" couleurs.KRN "Trois couleurs" \
  "$P1" "$P2" "$P3" || fail "cannot write the story"

# The whole page at 112, 84 - 911, 683 in the black screen, at the end of any transition.
whole_page() {  # colour
  echo "112,84=$1" "911,683=$1" "120,384=$1" "512,384=$1" "900,384=$1" "111,83=0,0,0"
}

mkdir -p "$WORK/home" "$WORK/config"
run_logged korinda.lecture HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" \
  "$PROG/korinda" --lecture-continue
program=$LAST_PID
wait_window KORINDA 40 >/dev/null

click_lecture
viewer=$(wait_window Form2 20)
# shellcheck disable=SC2046
wait_screen 20 "page 1" $(whole_page "$P1")
# Each narration lasts 0.6 s; the next page comes about 2 s after its end.
# shellcheck disable=SC2046
wait_screen 20 "page 2 by itself" $(whole_page "$P2")
# shellcheck disable=SC2046
wait_screen 20 "page 3 by itself" $(whole_page "$P3")
# The last page stays, and the viewer with it: longer than a page's narration and pause.
sleep 5
# shellcheck disable=SC2046
wait_screen 1 "page 3 still" $(whole_page "$P3")
[ -n "$(visible_windows Form2)" ] || fail "the viewer closed by itself"

# A drag from left to right across the picture, as a whiteboard's pen makes it.
xdotool mousemove 300 300 mousedown 1
for x in 350 420 500 580 650; do xdotool mousemove "$x" 310; done
xdotool mouseup 1
# shellcheck disable=SC2046
wait_screen 10 "page 2 after the drag" $(whole_page "$P2")

xdotool windowfocus "$viewer"
xdotool key Escape
wait_no_window Form2 15
quit_and_check "$program"
[ -z "$(find "$WORK/home" "$WORK/config" -mindepth 1 -print -quit)" ] ||
  fail "the program wrote: $(find "$WORK/home" "$WORK/config" -mindepth 1)"
echo "PASS"
