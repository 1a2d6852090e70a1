#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A page with text and no narration, read aloud by the real voice: silent when shown, Space
# makes the disk audio output hold speech, and the band that marks the word heard is seen
# on two different words while it speaks.
# Arguments: the built program.
source "$(dirname "$0")/../program/lib.sh"

PAGE=20,20,60
# Settings of the test's own: nothing turns the voice off.
PROGRAM_ENV+=(XDG_CONFIG_HOME="$WORK/config")
start_screen 24
install_program
python3 "$(dirname "$0")/story.py" "$PROG/stories" || fail "cannot write the story"

press() {  # key
  xdotool windowfocus "$viewer"
  xdotool key "$1"
}

run_program voice
program=$LAST_PID
wait_window KORINDA 40 >/dev/null
click_lecture
viewer=$(wait_window Form2 20)
# The page at 112, 84 - 911, 683 of the black 1024 x 768 screen.
wait_screen 20 "page 1" "112,84=$PAGE" "911,683=$PAGE" "5,5=0,0,0"
press Right
# Page 2's text lines: at 44, 533 / 553 / 573 of the page, 16-pixel Arial.
wait_screen 20 "page 2" "112,84=$PAGE" "911,500=$PAGE"
narration_heard && fail "a sound was heard before the child asked"

press space
wait_narration "after Space on a page without narration" 30
python3 "$(dirname "$0")/marks.py" 30 150 612 911 680 ||
  fail "the band never marked two different words"

press Escape
wait_no_window Form2 15
quit_and_check "$program"
echo "PASS"
