#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A recorded narration whose page gives its line end times (lignes=1.5;3;4.5): while it
# plays, the band marks the line heard, and moves to another line as the narration goes on.
# Arguments: the built program.
source "$(dirname "$0")/../program/lib.sh"

PAGE=20,20,60
PROGRAM_ENV+=(XDG_CONFIG_HOME="$WORK/config")
start_screen 24
install_program
python3 "$(dirname "$0")/story.py" "$PROG/stories" --lignes || fail "cannot write the story"

run_program lines
program=$LAST_PID
wait_window KORINDA 40 >/dev/null
click_lecture
viewer=$(wait_window Form2 20)
wait_screen 20 "page 1" "112,84=$PAGE" "911,683=$PAGE" "5,5=0,0,0"
xdotool windowfocus "$viewer"
xdotool key Right
wait_screen 20 "page 2" "112,84=$PAGE" "911,500=$PAGE"
wait_narration "on the page with its narration" 15
python3 "$(dirname "$0")/marks.py" 30 150 612 911 680 ||
  fail "the band never marked two different lines"

xdotool windowfocus "$viewer"
xdotool key Escape
wait_no_window Form2 15
quit_and_check "$program"
echo "PASS"
