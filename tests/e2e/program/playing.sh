#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Playing a story of three solid-colour pages: "Lecture" opens the full-screen viewer on
# page 1, the arrow keys turn the pages with their narration, Escape returns to the main
# window, and "Lecture" again opens on the page where the story was left.
# Arguments: the built program, the splash picture.
source "$(dirname "$0")/lib.sh"

P1=200,30,30
P2=30,160,40
P3=40,60,210
start_screen 24
install_program
# Page 1 has no narration, so the first sound heard is that of the page turn.
python3 "$(dirname "$0")/story.py" "$PROG/stories" couleurs.KRN "Trois couleurs" \
  --silent-first "$P1" "$P2" "$P3" || fail "cannot write the story"

# The whole page at 112, 84 - 911, 683 in the black screen, at the end of any transition.
whole_page() {  # colour
  echo "112,84=$1" "911,683=$1" "120,384=$1" "512,384=$1" "900,384=$1" \
    "5,5=0,0,0" "111,83=0,0,0" "912,684=0,0,0"
}
press() {  # key
  xdotool windowfocus "$viewer"
  xdotool key "$1"
}

run_program player
program=$LAST_PID
wait_window KORINDA 40 >/dev/null

click_lecture
viewer=$(wait_window Form2 20)
# shellcheck disable=SC2046
wait_screen 20 "page 1" $(whole_page "$P1")
narration_heard && fail "narration heard on a page without sound"

press Right
wait_screen 20 "page 2" $(whole_page "$P2")
wait_narration "after the page turn" 15

press Left
wait_screen 20 "page 1 again" $(whole_page "$P1")
press Right
wait_screen 20 "page 2 again" $(whole_page "$P2")

press Escape
wait_no_window Form2 15
[ -n "$(visible_windows KORINDA)" ] || fail "the main window is gone"
alive "$program" || fail "the program ended"

click_lecture
viewer=$(wait_window Form2 20)
wait_screen 20 "page 2 on opening again" $(whole_page "$P2")
press Right
wait_screen 20 "page 3" $(whole_page "$P3")
press Escape
wait_no_window Form2 15

quit_and_check "$program"
echo "PASS"
