#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A French story folder made on Windows and copied to Linux: its files carry UTF-8 names
# (precomposed, and decomposed as a Mac writes them) while the story file names them in
# Windows-1252, with '\' and letters in another case; the program itself lies in a folder
# with accents. The story is listed and selected with its cover, "Lecture" shows page 1 and
# its narration is heard.
# Argument: the built program.
source "$(dirname "$0")/../program/lib.sh"

COVER=230,120,20
PAGE=30,150,170
PROG="$WORK/Téléchargements/Korinda"

start_screen 24
install_program
python3 "$(dirname "$0")/make_story.py" "$PROG/stories" "$COVER" "$PAGE" ||
  fail "cannot write the story"


run_program accents
program=$LAST_PID
wait_window KORINDA 40 "$program" >/dev/null

# The cover fills the 80 x 80 picture at 350, 12 of the main window: the one story was
# listed, selected, and its cover found under its UTF-8 name.
wait_screen 20 "the cover" "$((MAIN_LEFT + 351)),$((MAIN_TOP + 13))=$COVER" \
  "$((MAIN_LEFT + 390)),$((MAIN_TOP + 52))=$COVER" "$((MAIN_LEFT + 428)),$((MAIN_TOP + 90))=$COVER"
narration_heard && fail "narration heard before the story was opened"

# Page 1 fills the 800 x 600 picture at 112, 84 of the black screen.
click_lecture
viewer=$(wait_window Form2 20 "$program")
wait_screen 20 "page 1" "112,84=$PAGE" "911,683=$PAGE" "512,384=$PAGE" "5,5=0,0,0" \
  "111,83=0,0,0" "912,684=0,0,0"
wait_narration "on page 1" 15

xdotool windowfocus "$viewer"
xdotool key Escape
wait_no_window Form2 15
quit_and_check "$program"
echo "PASS"
